#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every include of the tree names the header's folder from the top of the tree, #include "core/testfile.h",
# also within the folder, so that an include that climbs a layer shows in the line itself.
#
#   scripts/include-folders.sh           rewrites the includes of every C++ file git keeps to that form
#   scripts/include-folders.sh --check   names each include that is not in that form, and each include
#                                        of the core that leaves the core; exit code 1 when there is one
#
# A header is known by its file name, which is unique in the tree; a header the build generates counts by
# its ".h.in" (core/programversion.h); "../" forms are resolved from the including file. "x.moc" stays
# as it is. The rewrite changes only the include lines that need it, so it can run again after any merge;
# clang-format (when there) then sorts the changed files' includes as make format does.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=rewrite
case "${1:-}" in
  "") ;;
  --check) mode=check ;;
  *) echo "使い方: scripts/include-folders.sh [--check]" >&2; exit 2 ;;
esac

changed=$(git ls-files -z -- '*.cpp' '*.h' '*.h.in' | MODE=$mode perl -0 -e '
use strict;
use warnings;
my @files = grep { length } split /\0/, do { local $/; <STDIN> };
$/ = "\n";
my %tracked;
my %where; # file name -> path from the top
for my $f (@files) {
    next unless $f =~ /\.h(\.in)?$/;
    (my $h = $f) =~ s/\.in$//;
    $tracked{$h} = 1;
    (my $name = $h) =~ s{.*/}{};
    die "include-folders.sh: 同じ名前のヘッダが二つあります: $where{$name}, $h\n"
        if exists $where{$name} && $where{$name} ne $h;
    $where{$name} = $h;
}
# a/b/../c -> a/c
sub normal {
    my @out;
    for my $part (split m{/}, shift) {
        next if $part eq "." || $part eq "";
        if ($part eq "..") { return undef unless @out; pop @out; next; }
        push @out, $part;
    }
    return join "/", @out;
}
my $check = $ENV{MODE} eq "check";
my $faults = 0;
for my $f (@files) {
    open my $in, "<", $f or die "$f: $!\n";
    my @lines = <$in>;
    close $in;
    (my $dir = $f) =~ s{/?[^/]*$}{};
    my $edited = 0;
    for my $i (0 .. $#lines) {
        next unless $lines[$i] =~ /^(\s*#\s*include\s*)"([^"]+)"(.*)$/s;
        my ($head, $inc, $tail) = ($1, $2, $3);
        next if $inc =~ /\.moc$/;
        my $want;
        if ($tracked{$inc}) {
            $want = $inc;
        } elsif ($inc =~ m{/}) {
            my $from = normal(($dir eq "" ? "" : "$dir/") . $inc);
            $want = $from if defined $from && $tracked{$from};
        } elsif (exists $where{$inc}) {
            $want = $where{$inc};
        }
        my $line = $i + 1;
        if (!defined $want) {
            next if $inc =~ m{/}; # a header from elsewhere, by its own folder
            print STDERR "$f:$line: #include \"$inc\": ツリーにないヘッダです\n";
            $faults++;
            next;
        }
        if ($want ne $inc) {
            if ($check) {
                print STDERR "$f:$line: #include \"$inc\" はフォルダを書いていません: #include \"$want\"\n";
                $faults++;
            } else {
                $lines[$i] = "$head\"$want\"$tail";
                $edited = 1;
            }
        }
        if ($check && $f =~ m{^core/} && $want !~ m{^core/}) {
            print STDERR "$f:$line: #include \"$want\": core は core のヘッダだけを include します\n";
            $faults++;
        }
    }
    if ($edited) {
        open my $out, ">", $f or die "$f: $!\n";
        print $out @lines;
        close $out;
        print "$f\0";
    }
}
exit($faults ? 1 : 0);
' | tr '\0' '\n') || exit 1

if [ "$mode" = rewrite ] && [ -n "$changed" ]; then
  echo "$changed" | sed 's/^/  /'
  formatter=$(command -v clang-format-14 || command -v clang-format || true)
  if [ -n "$formatter" ]; then
    echo "$changed" | tr '\n' '\0' | xargs -0 "$formatter" -i
  else
    echo "include-folders.sh: clang-format がありません。make format で include の順を整えてください。" >&2
  fi
fi
