#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when missing.
# The Firebird server package serves the tests of the server road, which start a private server
# of their own: the system service that the package would start is never left running.
# PHP's command line checks the pages that the SQL builder generates (its tests run php -l).
# strace makes a real read error in the tests of a file that cannot be read to its end.
# locales gives localedef the sources of the locales that a test makes (pt_BR in ISO-8859-1).
# Xvfb, openbox, xdotool and wmctrl give a test a real display with a window manager, where the
# window program takes a click and a close as a user gives them.
set -euo pipefail
packages=(cmake g++ make qt6-base-dev qt6-translations-l10n libgl-dev firebird-dev libfbclient2 firebird3.0-server-core
          firebird3.0-server firebird3.0-utils googletest libgtest-dev libgmock-dev ccache
          php-cli strace locales xvfb openbox xdotool wmctrl)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
if ((${#missing[@]})); then
  echo "instalando: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # The server package's scripts start its service after installing: a policy that refuses every
  # start is put in place for the install (only when the machine has none of its own).
  policy=/usr/sbin/policy-rc.d
  own_policy=""
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
    $SUDO chmod 755 "$policy"
    own_policy=1
  fi
  status=0
  { $SUDO apt-get install -y "${missing[@]}" || { $SUDO apt-get update && $SUDO apt-get install -y "${missing[@]}"; }; } ||
    status=$?
  [ -n "$own_policy" ] && $SUDO rm -f "$policy"
  [ "$status" -eq 0 ] || exit "$status"
fi
# However the server package came (an earlier install, a policy that let it start), its system
# service is stopped and kept from starting at boot: by root at every run, by a plain user (through
# sudo) only when it runs or is enabled, so that the user is asked nothing when there is nothing to do.
servico_ativo() {
  [ "$(id -u)" -eq 0 ] && return 0
  pgrep -x fbguard >/dev/null 2>&1 && return 0
  [ -d /run/systemd/system ] && systemctl is-enabled --quiet firebird3.0.service 2>/dev/null
}
if [ -x /etc/init.d/firebird3.0 ] && servico_ativo; then
  if [ -d /run/systemd/system ]; then
    $SUDO systemctl disable --now firebird3.0.service >/dev/null 2>&1 || true
  else
    $SUDO /etc/init.d/firebird3.0 stop >/dev/null 2>&1 || true
    $SUDO update-rc.d firebird3.0 disable >/dev/null 2>&1 || true
    $SUDO deb-systemd-helper disable firebird3.0.service >/dev/null 2>&1 || true
  fi
fi
