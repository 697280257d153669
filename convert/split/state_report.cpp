// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/split/state_report.h"

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Runs with systemdict right above the job's dictionaries, so that the job's
// own definitions of operator names cannot change what it does, inside a
// save that takes back every object it makes. What it walks is written into
// an MD5 filter as it goes: each object as its type, its access, and its
// value or contents. A composite met again is written as the number of its
// first meeting, so shared and cyclic structures are walked once. What is
// read-only in global memory (systemdict and what hangs from it) cannot
// change and is not walked. The page count and the output file are the
// instance's own, and Ghostscript's error record changes whenever any
// internal procedure catches an error, so those are left out; local fonts
// are walked in FontDirectory, so their category, in which the trap font of
// an instance that took the job up leaves an empty dictionary, is not.
constexpr std::string_view kReport = R"PS(
systemdict begin count currentglobal false setglobal 64 dict begin
/Global exch def /Depth exch def
{
/Digest 16 string def /Out Digest /MD5Encode filter def
/Seen 2000 dict def /Ids 0 def /Buf 256 string def
/Simple { Out exch Buf cvs writestring Out ( ) writestring } bind def
/Access { dup wcheck { Out (w) writestring } if dup xcheck { Out (x) writestring } if } bind def
/Composite {
  dup gcheck 1 index wcheck not and { pop Out (G ) writestring } {
  dup Seen exch known { Out (@) writestring Seen exch get Simple } {
  dup rcheck not { pop Out (N ) writestring } {
    Seen 1 index Ids put /Ids Ids 1 add def
    Access dup length Simple
    dup type /dicttype eq { { exch Walk Walk } forall } { { Walk } forall } ifelse
    Out (;) writestring
  } ifelse } ifelse } ifelse
} bind def
/Kinds 12 dict def
Kinds begin
/stringtype { Out (s) writestring dup rcheck
  { Access dup length Simple Out exch writestring } { pop Out (N ) writestring } ifelse } bind def
/arraytype { Out (a) writestring Composite } bind def
/packedarraytype { Out (p) writestring Composite } bind def
/dicttype { Out (d) writestring Composite } bind def
/nametype { dup xcheck { Out (X) writestring } { Out (/) writestring } ifelse
  dup length 256 le { Simple } { dup length string cvs Out exch writestring } ifelse } bind def
/integertype { Out (i) writestring Simple } bind def
/realtype { Out (r) writestring Simple } bind def
/booleantype { Out (b) writestring Simple } bind def
/operatortype { Out (o) writestring Simple } bind def
end
/Other { Out 1 index type Buf cvs writestring Simple } bind def
/Walk { Kinds 1 index type .knownget { exec } { Other } ifelse } bind def
/Hex { (%stdout) (w) file /ASCIIHexEncode filter dup 3 -1 roll writestring closefile } bind def
/I Depth def Depth Simple Depth { /I I 1 sub def I index Walk } repeat
countdictstack array dictstack dup length 2 sub 0 exch getinterval
{ dup systemdict eq { pop Out (systemdict ) writestring } { Walk } ifelse } forall
statusdict Walk errordict Walk FontDirectory Walk
localinstancedict { exch dup /Font eq { pop pop } { Walk Walk } ifelse } forall
[ matrix currentmatrix currentlinewidth currentlinecap currentlinejoin currentmiterlimit
  currentdash currentflat currentstrokeadjust currentcolorspace [ currentcolor ]
  currentoverprint currentsmoothness currenttransfer currenthalftone
  currentblackgeneration currentundercolorremoval currentcolorrendering
  { currentpoint } stopped { (none) } if { pathbbox } stopped { (none) } if
  gsave clippath pathbbox grestore
  rrand currentpacking currentobjectformat languagelevel Global currentuserparams
] Walk
currentpagedevice
{ exch dup /PageCount eq 1 index /OutputFile eq or { pop pop } { Walk Walk } ifelse } forall
Out closefile
/Procs 16 string def /Out Procs /MD5Encode filter def /Seen 50 dict def
currentpagedevice dup /BeginPage get Walk /EndPage get Walk Out closefile
(@TAG@ ) print Digest Hex ( ) print Procs Hex (\n) print flush
} /Save save def stopped { (@TAG@ failed\n) print flush } if
Save restore Global setglobal end end
)PS";

// Built in local memory and named only while definefont needs a name, so
// that no page can find it or have chosen it. It has no FontName, so a page
// that asks the font it inherited for one fails, as it does with any key
// real fonts have and this one lacks.
constexpr std::string_view kTrap = R"PS(
systemdict begin currentglobal false setglobal
8 dict begin
/FontType 3 def /FontMatrix [1 0 0 1 0 0] def /FontBBox [0 0 0 0] def
/Encoding 256 array def 0 1 255 { Encoding exch /.notdef put } for
/BuildGlyph { pop pop (@TAG@ inherited\n) print flush 0 0 setcharwidth } bind def
/BuildChar { pop pop (@TAG@ inherited\n) print flush 0 0 setcharwidth } bind def
currentdict end /ScrivantoInheritedFont exch definefont
/ScrivantoInheritedFont undefinefont setfont
setglobal end
)PS";

std::string WithTag(std::string_view program, std::string_view tag) {
    std::string text(program);
    ReplaceAll(text, "@TAG@", tag);
    return text;
}

}  // namespace

std::string StateReportProgram(std::string_view tag) {
    return WithTag(kReport, tag);
}

std::string InheritedFontTrap(std::string_view tag) {
    return WithTag(kTrap, tag);
}
