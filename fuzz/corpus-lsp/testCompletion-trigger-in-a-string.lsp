Content-Length: 75

{"id":1,"jsonrpc":"2.0","method":"initialize","params":{"capabilities":{}}}Content-Length: 52

{"jsonrpc":"2.0","method":"initialized","params":{}}Content-Length: 185

{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"languageId":"quendorak","text":"GDebut\nGAffiche(\"G\");\nGFin\n","uri":"file:///tmp/prog.txt","version":1}}}Content-Length: 181

{"id":2,"jsonrpc":"2.0","method":"textDocument/completion","params":{"context":{"triggerKind":2},"position":{"character":11,"line":1},"textDocument":{"uri":"file:///tmp/prog.txt"}}}