#!/bin/sh
# The runtime DLL must import the seven calls a host hooks by name, and carry a
# relocation directory so that a host can map it at any address.
#   check_imports.sh <objdump> <FlashRuntime.dll>
set -eu
objdump=$1
dll=$2
dump=$("$objdump" -p "$dll")
status=0
for name in CreateURLMoniker CreateFileA RegisterClassExA CreateWindowExA LoadCursorA LoadMenuA waveOutWrite; do
  # Import lines by name read "<thunk> <hint> <name>"; by ordinal they carry no name.
  if ! printf '%s\n' "$dump" | grep -Eq "^[[:space:]]+[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+$name\$"; then
    echo "missing import by name: $name"; status=1
  fi
done
if ! printf '%s\n' "$dump" | grep -Eq 'Entry 5 [0-9a-f]+ 0*[1-9a-f][0-9a-f]* Base Relocation Directory'; then
  echo "no relocation directory"; status=1
fi
for name in DllGetClassObject DllCanUnloadNow DllRegisterServer DllUnregisterServer; do
  if ! printf '%s\n' "$dump" | grep -Eq "\] $name\$"; then echo "missing export: $name"; status=1; fi
done
[ $status -eq 0 ] && echo "runtime imports and relocations: ok"
exit $status
