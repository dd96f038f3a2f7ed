Content-Length: 75

{"id":1,"jsonrpc":"2.0","method":"initialize","params":{"capabilities":{}}}Content-Length: 52

{"jsonrpc":"2.0","method":"initialized","params":{}}Content-Length: 196

{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"languageId":"quendorak","text":"GDebut\n    GAfficher(\"bonjour\");\nGFin\n","uri":"file:///tmp/prog.txt","version":1}}}Content-Length: 49

{"jsonrpc":"2.0","id":5,"method":"no/such/thing"}Content-Length: 150

{"id":1000,"jsonrpc":"2.0","method":"textDocument/hover","params":{"position":{"character":6,"line":1},"textDocument":{"uri":"file:///tmp/prog.txt"}}}Content-Length: 153

{"id":2,"jsonrpc":"2.0","method":"textDocument/hover","params":{"position":{"character":1000,"line":1000},"textDocument":{"uri":"file:///tmp/prog.txt"}}}