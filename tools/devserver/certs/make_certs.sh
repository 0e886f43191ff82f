#!/usr/bin/env bash
# Makes the stand-in server's development certificate authority and its certificates.
# Development and tests only: the keys are committed and must never protect anything real; the
# authority's own key is discarded, so running the script again replaces every file.
#   ca.pem                         the development authority (trusted by TARVIK_DEV_CA builds)
#   localhost.pem, -key.pem        the server's certificate: localhost and 127.0.0.1
#   wrong-host.pem, -key.pem       signed by the development authority for another host name
#   untrusted-localhost.pem, -key  localhost and 127.0.0.1, signed by an authority nobody trusts
set -euo pipefail
cd "$(dirname "$0")"

days=36500
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

make_ca() { # name subject
  openssl req -x509 -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -sha256 -days "$days" \
    -subj "$2" -keyout "$1-key.pem" -out "$1.pem" \
    -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -addext "subjectKeyIdentifier=hash"
}

make_leaf() { # name ca-name subject subjectAltName
  openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -sha256 \
    -subj "$3" -keyout "$1-key.pem" -out "$tmp/$1.csr"
  cat >"$tmp/$1.ext" <<EXT
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=serverAuth
subjectKeyIdentifier=hash
authorityKeyIdentifier=keyid
subjectAltName=$4
EXT
  openssl x509 -req -in "$tmp/$1.csr" -CA "$2.pem" -CAkey "$2-key.pem" -CAcreateserial \
    -CAserial "$tmp/$2.srl" -sha256 -days "$days" -extfile "$tmp/$1.ext" -out "$1.pem"
}

make_ca ca "/O=Tarvik development/CN=Tarvik development CA"
make_leaf localhost ca "/O=Tarvik development/CN=localhost" "DNS:localhost,IP:127.0.0.1"
make_leaf wrong-host ca "/O=Tarvik development/CN=wrong-host.invalid" "DNS:wrong-host.invalid"

(cd "$tmp" && make_ca untrusted-ca "/O=Nobody/CN=Untrusted test CA")
cp "$tmp/untrusted-ca.pem" "$tmp/untrusted-ca-key.pem" .
make_leaf untrusted-localhost untrusted-ca "/O=Nobody/CN=localhost" "DNS:localhost,IP:127.0.0.1"
rm -f untrusted-ca.pem untrusted-ca-key.pem
rm -f ca-key.pem
chmod 644 ./*.pem
