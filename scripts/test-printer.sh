#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes sure a CUPS server runs with the cups-pdf test queue "HytraceTestPDF" for the printer tests.
# Only as root (CI and a fresh machine); otherwise the printer tests find what is there or skip.
set -u
[ "$(id -u)" -eq 0 ] || exit 0
command -v cupsd >/dev/null 2>&1 || exit 0
if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
  cupsd || true
  for _ in $(seq 1 300); do lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.1; done
fi
if ! lpstat -p HytraceTestPDF >/dev/null 2>&1; then
  lpadmin -p HytraceTestPDF -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null ||
    lpadmin -p HytraceTestPDF -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd 2>/dev/null || true
fi
# A machine without a default printer gets the test queue as its default; an existing default stays.
if ! lpstat -d 2>/dev/null | grep -q 'system default destination:'; then
  lpadmin -d HytraceTestPDF 2>/dev/null || true
fi
exit 0
