Content-Length: 75

{"id":1,"jsonrpc":"2.0","method":"initialize","params":{"capabilities":{}}}Content-Length: 52

{"jsonrpc":"2.0","method":"initialized","params":{}}Content-Length: 191

{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"languageId":"quendorak","text":"[si] (x) GAffiche(\"[%entier]\", x);\n","uri":"file:///tmp/prog.txt","version":1}}}Content-Length: 110

{"id":2,"jsonrpc":"2.0","method":"quendorak/convert","params":{"textDocument":{"uri":"file:///tmp/prog.txt"}}}Content-Length: 133

{"id":3,"jsonrpc":"2.0","method":"quendorak/convert","params":{"previousResultId":"1","textDocument":{"uri":"file:///tmp/prog.txt"}}}Content-Length: 110

{"id":4,"jsonrpc":"2.0","method":"quendorak/convert","params":{"textDocument":{"uri":"file:///tmp/prog.txt"}}}Content-Length: 125

{"id":5,"jsonrpc":"2.0","method":"textDocument/semanticTokens/full","params":{"textDocument":{"uri":"file:///tmp/prog.txt"}}}Content-Length: 237

{"jsonrpc":"2.0","method":"textDocument/didChange","params":{"contentChanges":[{"range":{"end":{"character":0,"line":0},"start":{"character":0,"line":0}},"text":"GEntier x;\n"}],"textDocument":{"uri":"file:///tmp/prog.txt","version":2}}}Content-Length: 133

{"id":6,"jsonrpc":"2.0","method":"quendorak/convert","params":{"previousResultId":"1","textDocument":{"uri":"file:///tmp/prog.txt"}}}Content-Length: 154

{"id":7,"jsonrpc":"2.0","method":"textDocument/semanticTokens/full/delta","params":{"previousResultId":"1","textDocument":{"uri":"file:///tmp/prog.txt"}}}Content-Length: 156

{"id":8,"jsonrpc":"2.0","method":"textDocument/semanticTokens/full/delta","params":{"previousResultId":"old","textDocument":{"uri":"file:///tmp/prog.txt"}}}Content-Length: 201

{"id":9,"jsonrpc":"2.0","method":"textDocument/semanticTokens/range","params":{"range":{"end":{"character":30,"line":1},"start":{"character":5,"line":1}},"textDocument":{"uri":"file:///tmp/prog.txt"}}}