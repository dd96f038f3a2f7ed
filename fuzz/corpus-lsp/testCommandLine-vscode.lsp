Content-Length: 75

{"id":1,"jsonrpc":"2.0","method":"initialize","params":{"capabilities":{}}}Content-Length: 52

{"jsonrpc":"2.0","method":"initialized","params":{}}Content-Length: 196

{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"languageId":"quendorak","text":"GDebut\n    GAfficher(\"bonjour\");\nGFin\n","uri":"file:///tmp/prog.txt","version":1}}}Content-Length: 58

{"id":2,"jsonrpc":"2.0","method":"shutdown","params":null}Content-Length: 45

{"jsonrpc":"2.0","method":"exit","params":{}}