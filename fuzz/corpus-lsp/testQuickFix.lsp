Content-Length: 75

{"id":1,"jsonrpc":"2.0","method":"initialize","params":{"capabilities":{}}}Content-Length: 52

{"jsonrpc":"2.0","method":"initialized","params":{}}Content-Length: 196

{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"languageId":"quendorak","text":"GDebut\n    GAfficher(\"bonjour\");\nGFin\n","uri":"file:///tmp/prog.txt","version":1}}}Content-Length: 219

{"id":2,"jsonrpc":"2.0","method":"textDocument/codeAction","params":{"context":{"diagnostics":[]},"range":{"end":{"character":6,"line":1},"start":{"character":6,"line":1}},"textDocument":{"uri":"file:///tmp/prog.txt"}}}Content-Length: 234

{"jsonrpc":"2.0","method":"textDocument/didChange","params":{"contentChanges":[{"range":{"end":{"character":13,"line":1},"start":{"character":4,"line":1}},"text":"GAffiche"}],"textDocument":{"uri":"file:///tmp/prog.txt","version":2}}}Content-Length: 110

{"id":3,"jsonrpc":"2.0","method":"quendorak/convert","params":{"textDocument":{"uri":"file:///tmp/prog.txt"}}}