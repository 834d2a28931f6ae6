#!/bin/sh
# Makes the enciphered known-answer files from plain.txt with openssl and iconv alone, so that
# they do not depend on this project's cipher: RC4 (openssl's legacy provider) under the 16-byte
# MD5 digest of the pass phrase's bytes, over the whole file from its first byte.
# The files are checked in; run this only to make them again (OpenSSL 3 and iconv).
set -eu
cd "$(dirname "$0")"
phrase='Known answer 2024'
key=$(printf '%s' "$phrase" | openssl md5 -r | cut -c1-32)
rc4() { openssl enc -rc4 -provider legacy -provider default -nosalt -K "$key" -in "$1" -out "$2"; }
rc4 plain.txt utf8.vr
iconv -f UTF-8 -t UTF-16LE plain.txt > plain16.tmp
rc4 plain16.tmp utf16le.vr
rm plain16.tmp
