Content-Length: 75

{"id":1,"jsonrpc":"2.0","method":"initialize","params":{"capabilities":{}}}Content-Length: 52

{"jsonrpc":"2.0","method":"initialized","params":{}}Content-Length: 200

{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"languageId":"quendorak","text":"GDebut\n    GAffiche(\"[%entier]\", 1);\nGFin\n","uri":"file:///tmp/prog.txt","version":1}}}Content-Length: 147

{"id":2,"jsonrpc":"2.0","method":"textDocument/hover","params":{"position":{"character":7,"line":1},"textDocument":{"uri":"file:///tmp/prog.txt"}}}Content-Length: 148

{"id":3,"jsonrpc":"2.0","method":"textDocument/hover","params":{"position":{"character":16,"line":1},"textDocument":{"uri":"file:///tmp/prog.txt"}}}Content-Length: 147

{"id":4,"jsonrpc":"2.0","method":"textDocument/hover","params":{"position":{"character":2,"line":1},"textDocument":{"uri":"file:///tmp/prog.txt"}}}