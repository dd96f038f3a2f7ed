Content-Length: 75

{"id":1,"jsonrpc":"2.0","method":"initialize","params":{"capabilities":{}}}Content-Length: 52

{"jsonrpc":"2.0","method":"initialized","params":{}}Content-Type: x

Content-Length: many

no header at all

Content-Type: x

Content-Length: many

no header at all

Content-Length: 58

{"id":2,"jsonrpc":"2.0","method":"shutdown","params":null}Content-Type: x

Content-Length: many

no header at all

Content-Length: 45

{"jsonrpc":"2.0","method":"exit","params":{}}