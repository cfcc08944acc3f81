#!/usr/bin/env bash
# Signs copies of the launcher and the installer with a code-signing certificate made here, by
# the build's own signing step, and checks that each signature verifies against that
# certificate and that a changed byte breaks it.
#   check_signing.sh SIGN_SCRIPT WORK_FOLDER FILE...
set -euo pipefail
sign_script=$1 work=$2
shift 2
fail() { echo "check_signing: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Velmar Assistenza test signer" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/certificate.pem" 2>/dev/null
for file in "$@"; do
    copy="$work/$(basename "$file")"
    cp "$file" "$copy"
    cmake -DOSSLSIGNCODE="$(command -v osslsigncode)" -DCERTIFICATE="$work/certificate.pem" \
          -DKEY="$work/key.pem" -DFILE="$copy" -P "$sign_script"
    osslsigncode verify -CAfile "$work/certificate.pem" -in "$copy" >"$work/verify.log" 2>&1 ||
        fail "the signature of $(basename "$file") does not verify: $(tail -n 3 "$work/verify.log")"
    grep -q "Velmar Assistenza test signer" "$work/verify.log" || fail "$(basename "$file") names another signer"
    # One byte of the code changed: the signature no longer matches.
    printf '\x90' | dd of="$copy" bs=1 seek=1024 conv=notrunc 2>/dev/null
    if osslsigncode verify -CAfile "$work/certificate.pem" -in "$copy" >"$work/verify.log" 2>&1; then
        fail "a changed $(basename "$file") still verifies"
    fi
done
echo "check_signing: $# files signed and verified"
