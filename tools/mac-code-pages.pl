#!/usr/bin/perl
# Writes rtf/MacCodePages.cpp: the upper halves of the Mac code pages that glibc's iconv has no converter for,
# from Apple's mappings as Perl's Encode carries them. A byte that Apple maps to a letter and a rendering hint
# (U+F860..U+F8FF) takes the letter; one mapped to several letters takes a precomposed letter where Unicode has
# one, else the first.  Run: perl tools/mac-code-pages.pl > rtf/MacCodePages.cpp
use strict;
use warnings;
use Encode;

my @pages = ([10004, "MacArabic", "Arabic"], [10005, "MacHebrew", "Hebrew"], [10006, "MacGreek", "Greek"],
             [10010, "MacRomanian", "Romanian"], [10021, "MacThai", "Thai"], [10081, "MacTurkish", "Turkish"],
             [10082, "MacCroatian", "Croatian"]);
my %precomposed = ("05F2 05B7" => 0xFB1F);

print <<'HEAD';
// Written by tools/mac-code-pages.pl; do not edit.
#include "rtf/MacCodePages.h"

namespace rtf {
namespace {

HEAD
for my $page (@pages) {
  my ($number, $name, $title) = @$page;
  my @half;
  for my $byte (0x80 .. 0xFF) {
    my @chars = grep { $_ < 0xF860 || $_ > 0xF8FF } map { ord } split //, decode($name, chr($byte), Encode::FB_DEFAULT);
    my $key = join(" ", map { sprintf "%04X", $_ } @chars);
    push @half, $precomposed{$key} // $chars[0] // 0xFFFD;
  }
  print "// Mac $title ($number).\nconstexpr char16_t k$number\[128] = {\n";
  for (my $i = 0; $i < 128; $i += 8) {
    print "    ", join(", ", map { sprintf "0x%04X", $_ } @half[$i .. $i + 7]), ",\n";
  }
  print "};\n\n";
}
print "}  // namespace\n\nconst char16_t* MacCodePages::upperHalf(int codePage) {\n  switch (codePage) {\n";
print "    case $_->[0]: return k$_->[0];\n" for @pages;
print "    default: return nullptr;\n  }\n}\n\n}  // namespace rtf\n";
