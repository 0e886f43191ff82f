"""Stand-in server of the Tarvik 2 client: XML-RPC over HTTPS on 127.0.0.1, standard library only."""
