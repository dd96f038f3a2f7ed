Content-Length: 75

{"id":1,"jsonrpc":"2.0","method":"initialize","params":{"capabilities":{}}}Content-Length: 52

{"jsonrpc":"2.0","method":"initialized","params":{}}Content-Length: 196

{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"languageId":"quendorak","text":"GDebut\n    GAfficher(\"bonjour\");\nGFin\n","uri":"file:///tmp/prog.txt","version":1}}}Content-Length: 227

{"jsonrpc":"2.0","method":"textDocument/didChange","params":{"contentChanges":[{"range":{"end":{"character":13,"line":1},"start":{"character":12,"line":1}},"text":""}],"textDocument":{"uri":"file:///tmp/prog.txt","version":2}}}Content-Length: 326

{"jsonrpc":"2.0","method":"textDocument/didChange","params":{"contentChanges":[{"range":{"end":{"character":4,"line":1},"start":{"character":4,"line":1}},"text":"// GFin\n    "},{"range":{"end":{"character":0,"line":0},"start":{"character":0,"line":0}},"text":"\n"}],"textDocument":{"uri":"file:///tmp/prog.txt","version":3}}}Content-Length: 107

{"jsonrpc":"2.0","method":"textDocument/didClose","params":{"textDocument":{"uri":"file:///tmp/prog.txt"}}}Content-Length: 147

{"id":2,"jsonrpc":"2.0","method":"textDocument/hover","params":{"position":{"character":0,"line":0},"textDocument":{"uri":"file:///tmp/prog.txt"}}}