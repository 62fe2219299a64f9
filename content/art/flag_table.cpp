// The flag designs (the notation is in flag_table.h). Detailed emblems are drawn as simple shapes: what
// matters at the size of a row is that each flag is told apart by its colours and layout.
#include "content/art/flag_table.h"

namespace Content::Art {
namespace {

// Holds the flag designs as short strings and finds one by its code. A design is a run of commands
// split by semicolons, which the Designer in flag_art.cpp reads from left to right, painting each
// over the last. The macros hold designs that several rows share or that differ only in a badge
// colour. FlagDesigns hands the whole table to AddFlags, which paints every row, while
// AddLanguages asks FindFlagDesign for single rows. The table is constant, so neither function has
// to be called before the other.
#define FRANCE "v #0055A4 #FFFFFF #EF4135"
// The order of the crosses matters: the wide white one goes down first and the narrow blue one on
// top, leaving a white border. Both thicknesses are fractions of the height, for the upright bar
// as well. On the 64 pixel high flag the white bar is 0.26 * 64 = 16.64 pixels thick and the blue
// one 8.96, so 3.84 pixels of white remain on each side. The upright stands at 0.36 of the width,
// 34.56 of 96 pixels. Swapping the two commands would hide the blue altogether.
#define NORWAY "h #BA0C2F; cross 0.36 0.5 0.26 #FFFFFF; cross 0.36 0.5 0.14 #00205B"
// Neighbouring string literals are joined with nothing between them, so each piece but the last
// has to end in its own "; ". Without it a colour would run into the next command's name and the
// design could not be read. The uk command takes a box and no colour: left, top, right and bottom,
// with y counted from the top. Here it fills the upper left quarter, 48 by 32 pixels, and the
// strokes of its crosses shrink to half with the box height. The first star, at 0.76 down, sits
// below that quarter with a radius of 0.14 * 64 = 8.96 pixels.
#define AUSTRALIA                                                                           \
    "h #012169; uk 0 0 0.5 0.5; star 0.25 0.76 0.14 #FFFFFF; star 0.75 0.22 0.07 #FFFFFF; " \
    "star 0.63 0.47 0.07 #FFFFFF; star 0.88 0.42 0.07 #FFFFFF; star 0.75 0.82 0.08 #FFFFFF"
// Thirteen equal stripes, red first and last. The blue box ends at 0.54 because seven stripes
// reach 7 / 13 = 0.538, so its lower edge meets that of the seventh. The dots command takes a box,
// then columns, rows, radius and colour, and centres each dot in its cell: 6 by 5 gives 30 dots,
// the first at x 0.02 + 0.36 * 0.5 / 6 = 0.05 and y 0.03 + 0.48 * 0.5 / 5 = 0.078. They stand
// about 6 pixels apart and are 3.6 wide, so they don't touch.
#define USA                                                                                              \
    "h #B31942 #FFFFFF #B31942 #FFFFFF #B31942 #FFFFFF #B31942 #FFFFFF #B31942 #FFFFFF #B31942 #FFFFFF " \
    "#B31942; box 0 0 0.4 0.54 #0A3161; dots 0.02 0.03 0.38 0.51 6 5 0.028 #FFFFFF"
// A blue ensign: the union in the canton and a badge in the fly.
#define ENSIGN(badge) "h #012169; uk 0 0 0.5 0.5; disc 0.75 0.5 0.16 #FFFFFF; disc 0.75 0.5 0.11 " badge

// A row is the code, which also names the sprite, the design, and at times a third string: the
// code of the row whose design it repeats, such as "NO" for BV. ENSIGN needs a string literal,
// since its badge colour is joined on to the text. Band weights are relative: in CO 2, 1 and 1 add
// up to 4, so yellow takes half the height. A design has to cover the whole field, because the
// cloth takes its alpha from its own outline and a bare spot would not come out clear. Commands
// put colours after numbers, except poly, which starts with the colour.
const FlagDesign kDesigns[] = {
    {"AF", "v #000000 #D32011 #007A36; ring 0.5 0.5 0.18 0.04 #FFFFFF"},
    {"AL", "h #E41E20; poly #000000 0.5 0.18 0.66 0.34 0.62 0.62 0.5 0.82 0.38 0.62 0.34 0.34"},
    {"DZ", "v #006633 #FFFFFF; moon 0.5 0.5 0.3 0.28 0 #D21034; star 0.58 0.5 0.11 #D21034"},
    {"AS",
     "h #002B7F; poly #BF0A30 1 0.02 0.12 0.5 1 0.98; poly #FFFFFF 1 0.12 0.3 0.5 1 0.88; disc 0.72 0.5 0.1 "
     "#8B5A2B"},
    {"AD", "v #10069F #FEDF00 #D50032; disc 0.5 0.5 0.16 #C7A43E"},
    {"AO", "h #CC092F #000000; ring 0.5 0.5 0.14 0.04 #FFCB00; star 0.5 0.42 0.07 #FFCB00"},
    {"AI", ENSIGN("#F4A460")},
    {"AQ", "h #3A7DCE; poly #FFFFFF 0.38 0.28 0.62 0.24 0.72 0.42 0.66 0.7 0.46 0.76 0.32 0.6"},
    {"AG",
     "h #CE1126; poly #000000 0 0 1 0 0.5 1; poly #0072C6 0.17 0.36 0.83 0.36 0.5 1; "
     "poly #FFFFFF 0.31 0.62 0.69 0.62 0.5 1; disc 0.5 0.32 0.12 #FCD116"},
    {"AR", "h #74ACDF #FFFFFF #74ACDF; disc 0.5 0.5 0.1 #F6B40E"},
    {"AM", "h #D90012 #0033A0 #F2A800"},
    {"AW", "h #418FDE; box 0 0.64 1 0.7 #FFD100; box 0 0.76 1 0.82 #FFD100; star 0.18 0.26 0.15 #EF3340"},
    {"AU", AUSTRALIA},
    {"AT", "h #ED2939 #FFFFFF #ED2939"},
    {"AZ", "h #0092BC #E4002B #00AF66; moon 0.47 0.5 0.16 0.3 0 #FFFFFF; star 0.56 0.5 0.07 #FFFFFF"},
    {"BS", "h #00778B #FFC72C #00778B; poly #000000 0 0 0.45 0.5 0 1"},
    {"BH",
     "h #CE1126; box 0 0 0.25 1 #FFFFFF; poly #FFFFFF 0.25 0 0.36 0.1 0.25 0.2 0.36 0.3 0.25 0.4 0.36 0.5 "
     "0.25 0.6 0.36 0.7 0.25 0.8 0.36 0.9 0.25 1"},
    {"BD", "h #006A4E; disc 0.45 0.5 0.3 #F42A41"},
    {"BB",
     "v #00267F #FFC726 #00267F; box 0.485 0.3 0.515 0.78 #000000; poly #000000 0.4 0.28 0.6 0.28 0.5 0.5"},
    {"BY", "h #C8313E:2 #4AA657:1; box 0 0 0.13 1 #FFFFFF; box 0.04 0 0.09 1 #C8313E"},
    {"BE", "v #000000 #FDDA24 #EF3340"},
    {"BZ", "h #CE1126:1 #003F87:8 #CE1126:1; disc 0.5 0.5 0.3 #FFFFFF; ring 0.5 0.5 0.27 0.03 #2E7D32"},
    {"BJ", "h #FCD116 #E8112D; box 0 0 0.4 1 #008751"},
    {"BM", "h #C8102E; uk 0 0 0.5 0.5; disc 0.75 0.5 0.15 #FFFFFF; disc 0.75 0.52 0.1 #C8102E"},
    {"BT", "poly #FFD520 0 0 1 0 0 1; poly #FF4E12 1 0 1 1 0 1; ellipse 0.5 0.5 0.28 0.12 #FFFFFF"},
    {"BO", "h #D52B1E #F9E300 #007934"},
    {"BQ",
     "h #FFFFFF; poly #F9E814 0 0 0.42 0 0 0.62; poly #012A87 1 0.28 1 1 0.32 1; star 0.36 0.42 0.11 "
     "#DC171D"},
    {"BA",
     "h #002395; poly #FECB00 0.27 0 0.77 0 0.77 1; star 0.22 0.1 0.06 #FFFFFF; star 0.32 0.28 0.06 #FFFFFF; "
     "star 0.42 0.46 0.06 #FFFFFF; star 0.52 0.64 0.06 #FFFFFF; star 0.62 0.82 0.06 #FFFFFF"},
    {"BW", "h #75AADB; box 0 0.41 1 0.59 #FFFFFF; box 0 0.45 1 0.55 #000000"},
    {"BV", NORWAY, "NO"},
    {"BR",
     "h #009C3B; poly #FFDF00 0.5 0.1 0.92 0.5 0.5 0.9 0.08 0.5; disc 0.5 0.5 0.25 #002776; "
     "line 0.34 0.46 0.66 0.56 0.05 #FFFFFF"},
    {"IO",
     "h #FFFFFF #1F4E9C #FFFFFF #1F4E9C #FFFFFF #1F4E9C #FFFFFF #1F4E9C; uk 0 0 0.5 0.5; "
     "box 0.74 0.3 0.78 0.8 #2E7D32"},
    {"BN",
     "h #F7E017; poly #FFFFFF 0 0.14 1 0.54 1 0.72 0 0.32; poly #000000 0 0.32 1 0.72 1 0.88 0 0.48; "
     "disc 0.5 0.5 0.16 #CF1126"},
    {"BG", "h #FFFFFF #00966E #D62612"},
    {"BF", "h #EF2B2D #009E49; star 0.5 0.5 0.16 #FCD116"},
    {"BI",
     "poly #CE1126 0 0 1 0 0.5 0.5; poly #CE1126 0 1 1 1 0.5 0.5; poly #1EB53A 0 0 0 1 0.5 0.5; "
     "poly #1EB53A 1 0 1 1 0.5 0.5; saltire 0.14 #FFFFFF; disc 0.5 0.5 0.24 #FFFFFF; "
     "star 0.5 0.38 0.06 #CE1126; star 0.41 0.56 0.06 #CE1126; star 0.59 0.56 0.06 #CE1126"},
    {"CV",
     "h #003893; box 0 0.54 1 0.6 #FFFFFF; box 0 0.6 1 0.66 #CF2027; box 0 0.66 1 0.72 #FFFFFF; "
     "ring 0.38 0.63 0.22 0.04 #F7D116"},
    {"KH",
     "h #032EA1:1 #E00025:2 #032EA1:1; poly #FFFFFF 0.34 0.64 0.66 0.64 0.6 0.46 0.55 0.36 0.5 0.3 0.45 0.36 "
     "0.4 0.46"},
    {"CM", "v #007A5E #CE1126 #FCD116; star 0.5 0.5 0.14 #FCD116"},
    {"CA",
     "v #D80621:1 #FFFFFF:2 #D80621:1; poly #D80621 0.5 0.16 0.56 0.32 0.64 0.28 0.6 0.48 0.7 0.44 0.66 0.58 "
     "0.53 0.62 0.53 0.8 0.47 0.8 0.47 0.62 0.34 0.58 0.3 0.44 0.4 0.48 0.36 0.28 0.44 0.32"},
    {"KY", ENSIGN("#C8102E")},
    {"CF", "h #003082 #FFFFFF #289728 #FFCE00; box 0.44 0 0.56 1 #D21034; star 0.12 0.13 0.09 #FFCE00"},
    {"TD", "v #002664 #FECB00 #C60C30"},
    {"CL", "h #FFFFFF #D52B1E; box 0 0 0.33 0.5 #0039A6; star 0.165 0.25 0.13 #FFFFFF"},
    {"CN",
     "h #DE2910; star 0.17 0.26 0.16 #FFDE00; star 0.33 0.1 0.05 #FFDE00; star 0.4 0.2 0.05 #FFDE00; "
     "star 0.4 0.35 0.05 #FFDE00; star 0.33 0.46 0.05 #FFDE00"},
    {"CX",
     "poly #0021AD 0 0 1 0 0 1; poly #1C8A42 1 0 1 1 0 1; disc 0.5 0.5 0.16 #FFC639; star 0.16 0.28 0.06 "
     "#FFFFFF; "
     "star 0.26 0.12 0.05 #FFFFFF; star 0.3 0.4 0.05 #FFFFFF"},
    {"CC",
     "h #008000; moon 0.3 0.5 0.2 0.35 0 #FFE000; star 0.78 0.3 0.08 #FFE000; star 0.68 0.62 0.07 #FFE000; "
     "disc 0.5 0.2 0.08 #FFE000"},
    {"CO", "h #FCD116:2 #003893:1 #CE1126:1"},
    {"KM",
     "h #FFD100 #FFFFFF #CE1126 #3A75C4; poly #3D8E33 0 0 0.45 0.5 0 1; moon 0.15 0.5 0.2 0.35 0 #FFFFFF"},
    {"CG", "h #FBDE4A; poly #009543 0 0 0.6 0 0 1; poly #DC241F 1 0 1 1 0.4 1"},
    {"CD", "h #007FFF; diag 0.16 #F7D618; diag 0.1 #CE1021; star 0.16 0.2 0.13 #F7D618"},
    {"CK", "h #012169; uk 0 0 0.5 0.5; ring 0.75 0.5 0.22 0.05 #FFFFFF"},
    {"CR", "h #002B7F:1 #FFFFFF:1 #CE1126:2 #FFFFFF:1 #002B7F:1"},
    {"HR",
     "h #FF0000 #FFFFFF #171796; box 0.42 0.28 0.58 0.62 #FFFFFF; box 0.42 0.28 0.5 0.45 #FF0000; "
     "box 0.5 0.45 0.58 0.62 #FF0000"},
    {"CU",
     "h #002A8F #FFFFFF #002A8F #FFFFFF #002A8F; poly #CF142B 0 0 0.45 0.5 0 1; star 0.15 0.5 0.13 #FFFFFF"},
    {"CW", "h #002B7F:5 #F9E814:1 #002B7F:2; star 0.12 0.15 0.07 #FFFFFF; star 0.24 0.3 0.09 #FFFFFF"},
    {"CY",
     "h #FFFFFF; poly #D57800 0.28 0.36 0.42 0.3 0.6 0.32 0.72 0.38 0.6 0.5 0.44 0.48 0.34 0.46; "
     "line 0.38 0.7 0.62 0.7 0.05 #4E5B31"},
    {"CZ", "h #FFFFFF #D7141A; poly #11457E 0 0 0.5 0.5 0 1"},
    {"CI", "v #F77F00 #FFFFFF #009E60"},
    {"DK", "h #C8102E; cross 0.37 0.5 0.14 #FFFFFF"},
    {"DJ", "h #6AB2E7 #12AD2B; poly #FFFFFF 0 0 0.5 0.5 0 1; star 0.17 0.5 0.11 #D7141A"},
    {"DM",
     "h #006B3F; cross 0.5 0.5 0.18 #FCD116; cross 0.5 0.5 0.11 #000000; cross 0.5 0.5 0.05 #FFFFFF; "
     "disc 0.5 0.5 0.22 #D41C30; star 0.5 0.5 0.09 #00A651"},
    {"DO",
     "box 0 0 0.5 0.5 #002D62; box 0.5 0 1 0.5 #CE1126; box 0 0.5 0.5 1 #CE1126; box 0.5 0.5 1 1 #002D62; "
     "cross 0.5 0.5 0.16 #FFFFFF; disc 0.5 0.5 0.07 #00853F"},
    {"EC", "h #FFDD00:2 #034EA2:1 #ED1C24:1; disc 0.5 0.45 0.13 #8C6A2F"},
    {"EG", "h #CE1126 #FFFFFF #000000; disc 0.5 0.5 0.1 #C09300"},
    {"SV", "h #0F47AF #FFFFFF #0F47AF; disc 0.5 0.5 0.1 #C8B400; ring 0.5 0.5 0.12 0.02 #2E7D32"},
    {"GQ", "h #3E9A00 #FFFFFF #E32118; poly #0073CE 0 0 0.3 0.5 0 1; disc 0.52 0.5 0.1 #9E9E9E"},
    {"ER", "h #12AD2B #4189DD; poly #EA0437 0 0 1 0.5 0 1; ring 0.25 0.5 0.2 0.05 #FFC726"},
    {"EE", "h #0072CE #000000 #FFFFFF"},
    {"SZ",
     "h #3E5EB9:3 #FFD900:1 #B10C0C:6 #FFD900:1 #3E5EB9:3; ellipse 0.5 0.5 0.34 0.18 #FFFFFF; "
     "poly #000000 0.5 0.32 0.82 0.38 0.84 0.5 0.82 0.62 0.5 0.68"},
    {"ET", "h #078930 #FCDD09 #DA121A; disc 0.5 0.5 0.25 #0F47AF; star 0.5 0.5 0.17 #FCDD09"},
    {"FK", ENSIGN("#5A8F29")},
    {"FO", "h #FFFFFF; cross 0.37 0.5 0.24 #0065BD; cross 0.37 0.5 0.12 #ED2939"},
    {"FJ", "h #68BFE5; uk 0 0 0.5 0.5; box 0.67 0.32 0.85 0.72 #FFFFFF; box 0.67 0.32 0.85 0.44 #CE1126"},
    {"FI", "h #FFFFFF; cross 0.36 0.5 0.26 #002F6C"},
    {"FR", FRANCE},
    {"GF", "poly #12AD2B 0 0 1 0 0 1; poly #FDE910 1 0 1 1 0 1; star 0.5 0.5 0.22 #E8112D"},
    {"PF", "h #CE1126:1 #FFFFFF:2 #CE1126:1; disc 0.5 0.47 0.16 #F7A600; box 0.36 0.55 0.64 0.63 #083D9C"},
    {"TF",
     "h #002395; box 0 0 0.133 0.34 #0055A4; box 0.133 0 0.266 0.34 #FFFFFF; box 0.266 0 0.4 0.34 #EF4135; "
     "star 0.72 0.55 0.08 #FFFFFF; star 0.6 0.72 0.07 #FFFFFF; star 0.85 0.72 0.07 #FFFFFF"},
    {"GA", "h #009E60 #FCD116 #3A75C4"},
    {"GM", "h #CE1126:6 #FFFFFF:1 #0C1C8C:4 #FFFFFF:1 #3A7728:6"},
    {"GE",
     "h #FFFFFF; cross 0.5 0.5 0.16 #FF0000; box 0.2 0.12 0.25 0.36 #FF0000; box 0.14 0.21 0.31 0.27 "
     "#FF0000; "
     "box 0.75 0.12 0.8 0.36 #FF0000; box 0.69 0.21 0.86 0.27 #FF0000; box 0.2 0.64 0.25 0.88 #FF0000; "
     "box 0.14 0.73 0.31 0.79 #FF0000; box 0.75 0.64 0.8 0.88 #FF0000; box 0.69 0.73 0.86 0.79 #FF0000"},
    {"DE", "h #000000 #DD0000 #FFCE00"},
    {"GH", "h #CE1126 #FCD116 #006B3F; star 0.5 0.5 0.16 #000000"},
    {"GI", "h #FFFFFF:2 #DA000C:1; box 0.38 0.22 0.62 0.62 #DA000C; box 0.46 0.42 0.54 0.62 #000000"},
    {"GR",
     "h #0D5EAF #FFFFFF #0D5EAF #FFFFFF #0D5EAF #FFFFFF #0D5EAF #FFFFFF #0D5EAF; box 0 0 0.37 0.555 #0D5EAF; "
     "box 0 0.222 0.37 0.333 #FFFFFF; box 0.139 0 0.231 0.555 #FFFFFF"},
    {"GL", "h #FFFFFF #D00C33; disc2 0.37 0.5 0.3 #D00C33 #FFFFFF"},
    {"GD",
     "h #CE1126; box 0.08 0.12 0.92 0.88 #007A5E; poly #FCD116 0.08 0.12 0.92 0.12 0.5 0.5; "
     "poly #FCD116 0.08 0.88 0.92 0.88 0.5 0.5; disc 0.5 0.5 0.13 #CE1126; star 0.5 0.5 0.09 #FCD116"},
    {"GP", FRANCE, "FR"},
    {"GU",
     "h #C62139; box 0.03 0.05 0.97 0.95 #00296B; ellipse 0.5 0.5 0.22 0.3 #6CACE4; "
     "ellipse 0.5 0.5 0.18 0.26 #D6C16B"},
    {"GT", "v #4997D0 #FFFFFF #4997D0; disc 0.5 0.5 0.13 #6F9E4A"},
    {"GG", "h #FFFFFF; cross 0.5 0.5 0.24 #E8112D; cross 0.5 0.5 0.1 #F9DD16"},
    {"GN", "v #CE1126 #FCD116 #009460"},
    {"GW", "h #FCD116 #009E49; box 0 0 0.33 1 #CE1126; star 0.165 0.5 0.14 #000000"},
    {"GY",
     "h #009E49; poly #FFFFFF 0 0 1 0.5 0 1; poly #FCD116 0 0.05 0.93 0.5 0 0.95; poly #000000 0 0 0.5 0.5 0 "
     "1; "
     "poly #CE1126 0 0.06 0.45 0.5 0 0.94"},
    {"HT", "h #00209F #D21034; box 0.38 0.34 0.62 0.66 #FFFFFF; disc 0.5 0.5 0.08 #016A16"},
    {"HM", AUSTRALIA, "AU"},
    {"VA", "v #FFE000 #FFFFFF; line 0.68 0.36 0.82 0.64 0.06 #C8A800; line 0.82 0.36 0.68 0.64 0.06 #B0B0B0"},
    {"HN",
     "h #0073CF #FFFFFF #0073CF; star 0.5 0.5 0.06 #0073CF; star 0.38 0.44 0.05 #0073CF; "
     "star 0.62 0.44 0.05 #0073CF; star 0.38 0.56 0.05 #0073CF; star 0.62 0.56 0.05 #0073CF"},
    {"HK",
     "h #DE2910; disc 0.5 0.33 0.11 #FFFFFF; disc 0.65 0.45 0.11 #FFFFFF; disc 0.59 0.64 0.11 #FFFFFF; "
     "disc 0.41 0.64 0.11 #FFFFFF; disc 0.35 0.45 0.11 #FFFFFF; disc 0.5 0.5 0.05 #DE2910"},
    {"HU", "h #CE2939 #FFFFFF #477050"},
    {"IS", "h #02529C; cross 0.36 0.5 0.26 #FFFFFF; cross 0.36 0.5 0.14 #DC1E35"},
    {"IN", "h #FF9933 #FFFFFF #138808; ring 0.5 0.5 0.13 0.025 #000080; disc 0.5 0.5 0.03 #000080"},
    {"ID", "h #FF0000 #FFFFFF"},
    {"IR", "h #239F40 #FFFFFF #DA0000; disc 0.5 0.5 0.1 #DA0000; disc 0.5 0.5 0.05 #FFFFFF"},
    {"IQ", "h #CE1126 #FFFFFF #000000; box 0.32 0.44 0.68 0.56 #007A3D"},
    {"IE", "v #169B62 #FFFFFF #FF883E"},
    {"IM",
     "h #CF142B; line 0.5 0.5 0.5 0.2 0.08 #FFFFFF; line 0.5 0.5 0.3 0.68 0.08 #FFFFFF; "
     "line 0.5 0.5 0.7 0.68 0.08 #FFFFFF"},
    {"IL",
     "h #FFFFFF; box 0 0.1 1 0.22 #0038B8; box 0 0.78 1 0.9 #0038B8; poly #0038B8 0.5 0.3 0.62 0.6 0.38 0.6; "
     "poly #0038B8 0.5 0.7 0.62 0.4 0.38 0.4; poly #FFFFFF 0.5 0.37 0.57 0.55 0.43 0.55; "
     "poly #FFFFFF 0.5 0.63 0.57 0.45 0.43 0.45"},
    {"IT", "v #009246 #FFFFFF #CE2B37"},
    {"JM",
     "poly #009B3A 0 0 1 0 0.5 0.5; poly #009B3A 0 1 1 1 0.5 0.5; poly #000000 0 0 0 1 0.5 0.5; "
     "poly #000000 1 0 1 1 0.5 0.5; saltire 0.16 #FED100"},
    {"JP", "h #FFFFFF; disc 0.5 0.5 0.3 #BC002D"},
    {"JE", "h #FFFFFF; saltire 0.12 #DF112D; box 0.44 0.1 0.56 0.3 #DF112D"},
    {"JO", "h #000000 #FFFFFF #007A3D; poly #CE1126 0 0 0.5 0.5 0 1; star 0.17 0.5 0.08 #FFFFFF"},
    {"KZ", "h #00AFCA; disc 0.5 0.45 0.17 #FEC50C; box 0.05 0 0.1 1 #FEC50C"},
    {"KE",
     "h #000000:6 #FFFFFF:1 #BB0000:6 #FFFFFF:1 #006600:6; ellipse 0.5 0.5 0.14 0.4 #000000; "
     "ellipse 0.5 0.5 0.09 0.34 #BB0000; box 0.485 0.2 0.515 0.8 #FFFFFF"},
    {"KI",
     "h #CE1126:3 #003F87:2; box 0 0.64 1 0.7 #FFFFFF; box 0 0.8 1 0.86 #FFFFFF; disc 0.5 0.52 0.16 #FCD116"},
    {"KP",
     "h #024FA2:3 #FFFFFF:1 #ED1C27:11 #FFFFFF:1 #024FA2:3; disc 0.35 0.5 0.2 #FFFFFF; star 0.35 0.5 0.18 "
     "#ED1C27"},
    {"KR",
     "h #FFFFFF; disc2 0.5 0.5 0.22 #CD2E3A #0047A0; line 0.16 0.22 0.26 0.08 0.08 #000000; "
     "line 0.74 0.08 0.84 0.22 0.08 #000000; line 0.16 0.78 0.26 0.92 0.08 #000000; "
     "line 0.74 0.92 0.84 0.78 0.08 #000000"},
    {"KW", "h #007A3D #FFFFFF #CE1126; poly #000000 0 0 0.25 0.33 0.25 0.67 0 1"},
    {"KG", "h #E8112D; disc 0.5 0.5 0.24 #FFEF00; ring 0.5 0.5 0.12 0.04 #E8112D"},
    {"LA", "h #CE1126:1 #002868:2 #CE1126:1; disc 0.5 0.5 0.2 #FFFFFF"},
    {"LV", "h #9E3039:2 #FFFFFF:1 #9E3039:2"},
    {"LB",
     "h #ED1C24:1 #FFFFFF:2 #ED1C24:1; poly #00A651 0.5 0.27 0.62 0.62 0.38 0.62; box 0.48 0.62 0.52 0.7 "
     "#00A651"},
    {"LS", "h #00209F:3 #FFFFFF:4 #009543:3; poly #000000 0.5 0.36 0.6 0.6 0.4 0.6"},
    {"LR",
     "h #BF0A30 #FFFFFF #BF0A30 #FFFFFF #BF0A30 #FFFFFF #BF0A30 #FFFFFF #BF0A30 #FFFFFF #BF0A30; "
     "box 0 0 0.33 0.455 #002868; star 0.165 0.227 0.15 #FFFFFF"},
    {"LY", "h #E70013:1 #000000:2 #239E46:1; moon 0.47 0.5 0.17 0.3 0 #FFFFFF; star 0.57 0.5 0.07 #FFFFFF"},
    {"LI", "h #002B7F #CE1126; disc 0.25 0.28 0.1 #FFD83D"},
    {"LT", "h #FDB913 #006A44 #C1272D"},
    {"LU", "h #ED2939 #FFFFFF #00A1DE"},
    {"MO",
     "h #00785E; disc 0.5 0.58 0.2 #FFFFFF; star 0.5 0.2 0.08 #FBD116; star 0.36 0.28 0.05 #FBD116; "
     "star 0.64 0.28 0.05 #FBD116"},
    {"MG", "h #FC3D32 #007E3A; box 0 0 0.33 1 #FFFFFF"},
    {"MW", "h #000000 #CE1126 #339E35; disc2 0.5 0.32 0.16 #CE1126 #000000"},
    {"MY",
     "h #CC0001 #FFFFFF #CC0001 #FFFFFF #CC0001 #FFFFFF #CC0001 #FFFFFF #CC0001 #FFFFFF #CC0001 #FFFFFF "
     "#CC0001 #FFFFFF; box 0 0 0.5 0.57 #010066; moon 0.2 0.28 0.19 0.3 0 #FFCC00; star 0.37 0.28 0.11 "
     "#FFCC00"},
    {"MV", "h #D21034; box 0.2 0.25 0.8 0.75 #007E3A; moon 0.52 0.5 0.18 0.35 0 #FFFFFF"},
    {"ML", "v #14B53A #FCD116 #CE1126"},
    {"MT", "v #FFFFFF #CF142B; box 0.06 0.08 0.16 0.24 #A0A0A0"},
    {"MH",
     "h #003893; poly #DD7500 0 0.96 1 0.08 1 0.24; poly #FFFFFF 0 0.98 1 0.24 1 0.4; star 0.24 0.3 0.15 "
     "#FFFFFF"},
    {"MQ", "h #00A650 #000000; poly #EF3340 0 0 0.5 0.5 0 1"},
    {"MR", "h #D01C1F:1 #00A95C:4 #D01C1F:1; moon 0.5 0.5 0.22 0 -0.3 #FFD700; star 0.5 0.4 0.08 #FFD700"},
    {"MU", "h #EA2839 #1A206D #FFD500 #00A551"},
    {"YT",
     "h #FFFFFF; poly #0055A4 0.36 0.2 0.64 0.2 0.64 0.56 0.5 0.72 0.36 0.56; "
     "moon 0.5 0.42 0.1 0 -0.35 #FFFFFF; line 0.3 0.84 0.7 0.84 0.05 #EF4135"},
    {"MX", "v #006847 #FFFFFF #CE1126; disc 0.5 0.5 0.13 #8C5A2B; line 0.42 0.6 0.58 0.6 0.04 #2E7D32"},
    {"FM",
     "h #75B2DD; star 0.5 0.26 0.09 #FFFFFF; star 0.32 0.5 0.09 #FFFFFF; star 0.68 0.5 0.09 #FFFFFF; "
     "star 0.5 0.74 0.09 #FFFFFF"},
    {"MD", "v #0046AE #FFD200 #CC092F; disc 0.5 0.5 0.13 #B07E2F"},
    {"MC", "h #CE1126 #FFFFFF"},
    {"MN", "v #C4272F #015197 #C4272F; box 0.13 0.25 0.2 0.75 #F9CF02; disc 0.165 0.18 0.05 #F9CF02"},
    {"ME", "h #D3AE3B; box 0.04 0.06 0.96 0.94 #C40308; disc 0.5 0.5 0.2 #D3AE3B"},
    {"MS", ENSIGN("#00A2E8")},
    {"MA", "h #C1272D; star 0.5 0.5 0.26 #006233; star 0.5 0.5 0.16 #C1272D"},
    {"MZ",
     "h #007168:3 #FFFFFF:0.3 #000000:3 #FFFFFF:0.3 #FCE100:3; poly #D21034 0 0 0.45 0.5 0 1; "
     "star 0.15 0.5 0.13 #FCE100"},
    {"MM", "h #FECB00 #34B233 #EA2839; star 0.5 0.52 0.3 #FFFFFF"},
    {"NA",
     "poly #003580 0 0 1 0 0 1; poly #009543 1 0 1 1 0 1; diag 0.2 #FFFFFF; diag 0.14 #D21034; "
     "disc 0.18 0.26 0.12 #FFCE00"},
    {"NR", "h #002B7F; box 0 0.47 1 0.53 #FFC61E; star 0.28 0.72 0.11 #FFFFFF"},
    {"NP",
     "h #FFFFFF; poly #003893 0.1 0 0.72 0.5 0.4 0.5 0.76 1 0.1 1; "
     "poly #DC143C 0.15 0.09 0.58 0.45 0.28 0.45 0.64 0.94 0.15 0.94; disc 0.28 0.35 0.07 #FFFFFF; "
     "disc 0.28 0.74 0.09 #FFFFFF"},
    {"NL", "h #AE1C28 #FFFFFF #21468B"},
    {"NC", "h #0035AD #ED2939 #009543; disc 0.37 0.5 0.3 #FAE600; box 0.35 0.28 0.39 0.72 #000000"},
    {"NZ",
     "h #012169; uk 0 0 0.5 0.5; star 0.75 0.22 0.09 #FFFFFF; star 0.75 0.22 0.06 #CC142B; "
     "star 0.66 0.48 0.09 #FFFFFF; star 0.66 0.48 0.06 #CC142B; star 0.85 0.42 0.08 #FFFFFF; "
     "star 0.85 0.42 0.05 #CC142B; star 0.75 0.78 0.1 #FFFFFF; star 0.75 0.78 0.07 #CC142B"},
    {"NI", "h #0067C6 #FFFFFF #0067C6; poly #D4A017 0.5 0.38 0.58 0.6 0.42 0.6"},
    {"NE", "h #E05206 #FFFFFF #0DB02B; disc 0.5 0.5 0.13 #E05206"},
    {"NG", "v #008751 #FFFFFF #008751"},
    {"NU", "h #FEDD00; uk 0 0 0.5 0.5; disc 0.25 0.25 0.1 #012169; star 0.25 0.25 0.08 #FEDD00"},
    {"NF", "v #007934:1 #FFFFFF:1.1 #007934:1; poly #007934 0.5 0.14 0.62 0.84 0.38 0.84"},
    {"MK",
     "h #D20000; line 0.5 0.5 0 0 0.12 #FFE600; line 0.5 0.5 1 0 0.12 #FFE600; line 0.5 0.5 0 1 0.12 "
     "#FFE600; "
     "line 0.5 0.5 1 1 0.12 #FFE600; line 0.5 0.5 0 0.5 0.12 #FFE600; line 0.5 0.5 1 0.5 0.12 #FFE600; "
     "line 0.5 0.5 0.5 0 0.12 #FFE600; line 0.5 0.5 0.5 1 0.12 #FFE600; disc 0.5 0.5 0.19 #D20000; "
     "disc 0.5 0.5 0.15 #FFE600"},
    {"MP", "h #0071BC; disc 0.5 0.5 0.24 #8C8C8C; star 0.5 0.5 0.16 #FFFFFF"},
    {"NO", NORWAY},
    {"OM", "h #FFFFFF #DB161B #008000; box 0 0 0.3 1 #DB161B; disc 0.12 0.18 0.08 #FFFFFF"},
    {"PK",
     "h #01411C; box 0 0 0.25 1 #FFFFFF; moon 0.62 0.5 0.28 0.25 -0.2 #FFFFFF; star 0.73 0.36 0.1 #FFFFFF"},
    {"PW", "h #0099FF; disc 0.42 0.5 0.3 #FFFF00"},
    {"PS", "h #000000 #FFFFFF #007A3D; poly #CE1126 0 0 0.45 0.5 0 1"},
    {"PA",
     "box 0 0 0.5 0.5 #FFFFFF; box 0.5 0 1 0.5 #DA121A; box 0 0.5 0.5 1 #072357; box 0.5 0.5 1 1 #FFFFFF; "
     "star 0.25 0.25 0.13 #072357; star 0.75 0.75 0.13 #DA121A"},
    {"PG",
     "poly #CE1126 0 0 1 0 1 1; poly #000000 0 0 1 1 0 1; disc 0.7 0.3 0.11 #FCD116; star 0.26 0.56 0.05 "
     "#FFFFFF; "
     "star 0.18 0.72 0.05 #FFFFFF; star 0.34 0.74 0.05 #FFFFFF; star 0.26 0.88 0.04 #FFFFFF"},
    {"PY", "h #D52B1E #FFFFFF #0038A8; ring 0.5 0.5 0.11 0.02 #4D4D4D; star 0.5 0.5 0.05 #FEDF00"},
    {"PE", "v #D91023 #FFFFFF #D91023"},
    {"PH",
     "h #0038A8 #CE1126; poly #FFFFFF 0 0 0.43 0.5 0 1; disc 0.15 0.5 0.1 #FCD116; star 0.05 0.12 0.05 "
     "#FCD116; "
     "star 0.05 0.88 0.05 #FCD116; star 0.35 0.5 0.05 #FCD116"},
    {"PN", ENSIGN("#6CB33F")},
    {"PL", "h #FFFFFF #DC143C"},
    {"PT",
     "v #006600:2 #FF0000:3; disc 0.4 0.5 0.22 #FFFF00; disc 0.4 0.5 0.14 #FF0000; box 0.36 0.42 0.44 0.58 "
     "#FFFFFF"},
    {"PR",
     "h #E92228 #FFFFFF #E92228 #FFFFFF #E92228; poly #0050F0 0 0 0.45 0.5 0 1; star 0.15 0.5 0.13 #FFFFFF"},
    {"QA",
     "h #8A1538; box 0 0 0.3 1 #FFFFFF; poly #FFFFFF 0.3 0 0.4 0.056 0.3 0.111 0.4 0.167 0.3 0.222 0.4 0.278 "
     "0.3 0.333 0.4 0.389 0.3 0.444 0.4 0.5 0.3 0.556 0.4 0.611 0.3 0.667 0.4 0.722 0.3 0.778 0.4 0.833 "
     "0.3 0.889 0.4 0.944 0.3 1"},
    {"RO", "v #002B7F #FCD116 #CE1126"},
    {"RU", "h #FFFFFF #0039A6 #D52B1E"},
    {"RW", "h #00A1DE:2 #FAD201:1 #20603D:1; disc 0.82 0.25 0.11 #FAD201"},
    {"RE",
     "h #0055A4; line 0.5 0.62 0.2 0 0.05 #FCD116; line 0.5 0.62 0.4 0 0.05 #FCD116; "
     "line 0.5 0.62 0.6 0 0.05 #FCD116; line 0.5 0.62 0.8 0 0.05 #FCD116; line 0.5 0.62 1 0.15 0.05 #FCD116; "
     "line 0.5 0.62 0 0.15 0.05 #FCD116; poly #EF4135 0.15 1 0.5 0.55 0.85 1"},
    {"BL", FRANCE, "FR"},
    {"SH", ENSIGN("#6CACE4")},
    {"KN",
     "poly #009E49 0 0 1 0 0 1; poly #CE1126 1 0 1 1 0 1; diag 0.2 #FCD116; diag 0.14 #000000; "
     "star 0.38 0.62 0.08 #FFFFFF; star 0.62 0.38 0.08 #FFFFFF"},
    {"LC",
     "h #66CCFF; poly #FFFFFF 0.5 0.1 0.72 0.88 0.28 0.88; poly #000000 0.5 0.2 0.66 0.88 0.34 0.88; "
     "poly #FCD116 0.5 0.52 0.72 0.88 0.28 0.88"},
    {"MF", FRANCE, "FR"},
    {"PM",
     "h #0055A4; box 0 0 0.22 1 #FFFFFF; box 0 0.33 0.22 0.66 #EF4135; "
     "poly #FCD116 0.35 0.72 0.85 0.72 0.78 0.84 0.42 0.84; poly #FCD116 0.58 0.2 0.58 0.68 0.4 0.66; "
     "poly #FCD116 0.62 0.28 0.62 0.68 0.78 0.66"},
    {"VC",
     "v #002674:1 #FCD116:2 #009E60:1; poly #009E60 0.42 0.36 0.47 0.5 0.42 0.64 0.37 0.5; "
     "poly #009E60 0.58 0.36 0.63 0.5 0.58 0.64 0.53 0.5; poly #009E60 0.5 0.52 0.55 0.66 0.5 0.8 0.45 0.66"},
    {"WS",
     "h #CE1126; box 0 0 0.5 0.5 #002B7F; star 0.25 0.11 0.06 #FFFFFF; star 0.14 0.24 0.06 #FFFFFF; "
     "star 0.36 0.22 0.06 #FFFFFF; star 0.25 0.38 0.07 #FFFFFF; star 0.31 0.3 0.03 #FFFFFF"},
    {"SM", "h #FFFFFF #5EB6E4; disc 0.5 0.5 0.11 #F1BF31"},
    {"ST",
     "h #12AD2B:1 #FFCE00:1.2 #12AD2B:1; poly #D21034 0 0 0.3 0.5 0 1; star 0.52 0.5 0.1 #000000; "
     "star 0.74 0.5 0.1 #000000"},
    {"SA", "h #006C35; box 0.25 0.36 0.75 0.5 #FFFFFF; line 0.3 0.66 0.7 0.66 0.04 #FFFFFF"},
    {"SN", "v #00853F #FDEF42 #E31B23; star 0.5 0.5 0.14 #00853F"},
    {"RS", "h #C6363C #0C4076 #FFFFFF; disc 0.34 0.45 0.15 #EDB92E; disc 0.34 0.45 0.11 #C6363C"},
    {"SC",
     "poly #003F87 0 1 0 0 0.33 0; poly #FCD856 0 1 0.33 0 0.67 0; poly #D62828 0 1 0.67 0 1 0 1 0.33; "
     "poly #FFFFFF 0 1 1 0.33 1 0.67; poly #007A3D 0 1 1 0.67 1 1"},
    {"SL", "h #1EB53A #FFFFFF #0072C6"},
    {"SG",
     "h #EF3340 #FFFFFF; moon 0.18 0.25 0.15 0.35 0 #FFFFFF; star 0.3 0.14 0.04 #FFFFFF; "
     "star 0.37 0.24 0.04 #FFFFFF; star 0.33 0.36 0.04 #FFFFFF; star 0.25 0.36 0.04 #FFFFFF; "
     "star 0.22 0.24 0.04 #FFFFFF"},
    {"SX", "h #ED2939 #002B7F; poly #FFFFFF 0 0 0.45 0.5 0 1; disc 0.15 0.5 0.1 #F9E814"},
    {"SK",
     "h #FFFFFF #0B4EA2 #EE1C25; disc 0.34 0.52 0.2 #FFFFFF; disc 0.34 0.52 0.17 #EE1C25; "
     "box 0.325 0.36 0.355 0.66 #FFFFFF; box 0.29 0.44 0.39 0.48 #FFFFFF"},
    {"SI",
     "h #FFFFFF #005DA4 #ED1C24; poly #005DA4 0.2 0.16 0.36 0.16 0.36 0.4 0.28 0.52 0.2 0.4; "
     "poly #FFFFFF 0.23 0.38 0.28 0.3 0.33 0.38"},
    {"SB",
     "poly #0051BA 0 0 1 0 0 1; poly #215B33 1 0 1 1 0 1; diag 0.08 #FCD116; star 0.12 0.14 0.05 #FFFFFF; "
     "star 0.3 0.14 0.05 #FFFFFF; star 0.21 0.27 0.05 #FFFFFF; star 0.12 0.4 0.05 #FFFFFF; star 0.3 0.4 0.05 "
     "#FFFFFF"},
    {"SO", "h #4189DD; star 0.5 0.5 0.26 #FFFFFF"},
    {"ZA",
     "h #E03C31 #002395; poly #FFFFFF 0 0 0.2 0 0.52 0.32 1 0.32 1 0.68 0.52 0.68 0.2 1 0 1; "
     "poly #007A4D 0 0.1 0 0 0.08 0 0.46 0.38 1 0.38 1 0.62 0.46 0.62 0.08 1 0 1 0 0.9 0.4 0.5; "
     "poly #FFB612 0 0.18 0.38 0.5 0 0.82; poly #000000 0 0.26 0.3 0.5 0 0.74"},
    {"GS", ENSIGN("#B8860B")},
    {"SS",
     "h #000000:3 #FFFFFF:0.5 #DA121A:3 #FFFFFF:0.5 #078930:3; poly #0F47AF 0 0 0.4 0.5 0 1; "
     "star 0.13 0.5 0.11 #FCDD09"},
    {"ES", "h #AA151B:1 #F1BF00:2 #AA151B:1; box 0.24 0.36 0.34 0.64 #AA151B"},
    {"LK",
     "h #FFB700; box 0.03 0.05 0.1 0.95 #005F56; box 0.1 0.05 0.17 0.95 #FF5B00; box 0.21 0.05 0.97 0.95 "
     "#8D153A; "
     "disc 0.58 0.5 0.17 #FFB700"},
    {"SD", "h #D21034 #FFFFFF #000000; poly #007229 0 0 0.35 0.5 0 1"},
    {"SR", "h #377E3F:2 #FFFFFF:1 #B40A2D:4 #FFFFFF:1 #377E3F:2; star 0.5 0.5 0.16 #ECC81D"},
    {"SJ", NORWAY, "NO"},
    {"SE", "h #006AA7; cross 0.36 0.5 0.2 #FECC00"},
    {"CH", "h #DA291C; box 0.44 0.2 0.56 0.8 #FFFFFF; box 0.3 0.41 0.7 0.59 #FFFFFF"},
    {"SY", "h #CE1126 #FFFFFF #000000; star 0.36 0.5 0.1 #007A3D; star 0.64 0.5 0.1 #007A3D"},
    {"TW",
     "h #FE0000; box 0 0 0.5 0.5 #000095; disc 0.25 0.25 0.13 #FFFFFF; disc 0.25 0.25 0.08 #000095; "
     "disc 0.25 0.25 0.06 #FFFFFF"},
    {"TJ", "h #CC0000:2 #FFFFFF:3 #006600:2; disc 0.5 0.5 0.09 #F8C300"},
    {"TZ", "poly #1EB53A 0 0 1 0 0 1; poly #00A3DD 1 0 1 1 0 1; diag 0.2 #FCD116; diag 0.14 #000000"},
    {"TH", "h #A51931:1 #F4F5F8:1 #2D2A4A:2 #F4F5F8:1 #A51931:1"},
    {"TL",
     "h #DC241F; poly #FFC726 0 0 0.5 0.5 0 1; poly #000000 0 0 0.33 0.5 0 1; star 0.11 0.5 0.08 #FFFFFF"},
    {"TG", "h #006A4E #FFCE00 #006A4E #FFCE00 #006A4E; box 0 0 0.4 0.6 #D21034; star 0.2 0.3 0.16 #FFFFFF"},
    {"TK",
     "h #00247D; poly #FED100 0.2 0.82 0.82 0.6 0.76 0.72 0.26 0.88; star 0.24 0.28 0.06 #FFFFFF; "
     "star 0.4 0.2 0.06 #FFFFFF; star 0.32 0.42 0.06 #FFFFFF"},
    {"TO",
     "h #C10000; box 0 0 0.42 0.5 #FFFFFF; box 0.18 0.08 0.24 0.42 #C10000; box 0.08 0.22 0.34 0.28 #C10000"},
    {"TT", "h #CE1126; fall 0.18 #FFFFFF; fall 0.12 #000000"},
    {"TN",
     "h #E70013; disc 0.5 0.5 0.25 #FFFFFF; moon 0.49 0.5 0.19 0.28 0 #E70013; star 0.55 0.5 0.09 #E70013"},
    {"TM", "h #00843D; box 0.12 0 0.3 1 #D22630; moon 0.42 0.22 0.11 0.3 0 #FFFFFF"},
    {"TC", ENSIGN("#FFCE00")},
    {"TV",
     "h #00B2E3; uk 0 0 0.5 0.5; star 0.62 0.72 0.06 #FFCE00; star 0.72 0.56 0.06 #FFCE00; "
     "star 0.84 0.36 0.06 #FFCE00; star 0.9 0.62 0.06 #FFCE00; star 0.78 0.84 0.06 #FFCE00"},
    {"TR", "h #E30A17; moon 0.38 0.5 0.25 0.25 0 #FFFFFF; star 0.56 0.5 0.1 #FFFFFF"},
    {"UG", "h #000000 #FCDC04 #D90000 #000000 #FCDC04 #D90000; disc 0.5 0.5 0.2 #FFFFFF"},
    {"UA", "h #0057B7 #FFD700"},
    {"AE", "h #00732F #FFFFFF #000000; box 0 0 0.25 1 #FF0000"},
    {"GB", "uk 0 0 1 1"},
    {"US", USA},
    {"UM", USA, "US"},
    {"UY",
     "h #FFFFFF #0038A8 #FFFFFF #0038A8 #FFFFFF #0038A8 #FFFFFF #0038A8 #FFFFFF; box 0 0 0.37 0.555 #FFFFFF; "
     "disc 0.185 0.278 0.11 #FCD116"},
    {"UZ",
     "h #0099B5:10 #CE1126:1 #FFFFFF:10 #CE1126:1 #1EB53A:10; moon 0.12 0.16 0.1 0.3 0 #FFFFFF; "
     "dots 0.2 0.05 0.36 0.27 4 3 0.022 #FFFFFF"},
    {"VU",
     "h #D21034 #009543; line 0 0 0.42 0.5 0.14 #FDCE12; line 0 1 0.42 0.5 0.14 #FDCE12; "
     "line 0.42 0.5 1 0.5 0.14 #FDCE12; line 0 0 0.42 0.5 0.08 #000000; line 0 1 0.42 0.5 0.08 #000000; "
     "line 0.42 0.5 1 0.5 0.08 #000000; poly #000000 0 0.05 0.38 0.5 0 0.95"},
    {"VE",
     "h #FFCC00 #00247D #CF142B; star 0.35 0.56 0.04 #FFFFFF; star 0.4 0.46 0.04 #FFFFFF; "
     "star 0.46 0.41 0.04 #FFFFFF; star 0.54 0.41 0.04 #FFFFFF; star 0.6 0.46 0.04 #FFFFFF; "
     "star 0.65 0.56 0.04 #FFFFFF"},
    {"VN", "h #DA251D; star 0.5 0.5 0.3 #FFFF00"},
    {"VG", ENSIGN("#00843D")},
    {"VI", "h #FFFFFF; disc 0.5 0.5 0.19 #FCD116; box 0.44 0.46 0.56 0.66 #0F4D92"},
    {"WF",
     "h #ED2939; box 0 0 0.11 0.33 #0055A4; box 0.11 0 0.22 0.33 #FFFFFF; box 0.22 0 0.33 0.33 #EF4135; "
     "poly #FFFFFF 0.6 0.32 0.78 0.5 0.6 0.68 0.42 0.5; poly #ED2939 0.6 0.4 0.7 0.5 0.6 0.6 0.5 0.5"},
    {"EH",
     "h #000000 #FFFFFF #007A3D; poly #C4111B 0 0 0.35 0.5 0 1; moon 0.55 0.5 0.14 0.3 0 #C4111B; "
     "star 0.6 0.5 0.06 #C4111B"},
    {"YE", "h #CE1126 #FFFFFF #000000"},
    {"ZM",
     "h #198A00; box 0.65 0.45 0.75 1 #DE2010; box 0.75 0.45 0.85 1 #000000; box 0.85 0.45 0.95 1 #EF7D00; "
     "disc 0.8 0.25 0.09 #EF7D00"},
    {"ZW",
     "h #006400 #FFD200 #D40000 #000000 #D40000 #FFD200 #006400; poly #FFFFFF 0 0 0.45 0.5 0 1; "
     "star 0.15 0.5 0.11 #D40000"},
    {"AX", "h #0064AD; cross 0.36 0.5 0.26 #FFD300; cross 0.36 0.5 0.12 #DA0E15"},
    // The international board: a globe; anything unknown: a plain dark cloth.
    {"International",
     "h #2A4E9A; ring 0.5 0.5 0.32 0.05 #FFFFFF; ellipse 0.5 0.5 0.13 0.32 #2A4E9A; "
     "ring 0.5 0.5 0.32 0.05 #FFFFFF; line 0.18 0.5 0.82 0.5 0.05 #FFFFFF; "
     "line 0.5 0.18 0.5 0.82 0.05 #FFFFFF; line 0.24 0.32 0.76 0.32 0.04 #FFFFFF; "
     "line 0.24 0.68 0.76 0.68 0.04 #FFFFFF"},
    {"Unknown", "h #59606B #3D434C; disc 0.5 0.5 0.2 #8A93A1; disc 0.5 0.5 0.12 #3D434C"},
};

#undef FRANCE
#undef NORWAY
#undef AUSTRALIA
#undef USA
#undef ENSIGN

}  // namespace

// Gives a view of the table, not a copy. The rows live as long as the program, so the span and
// pointers into it can be kept. Not every row is a country: "International" and "Unknown" stand at
// the end, and a caller that wants countries alone has to skip them. AddFlags walks this span and
// asserts that each design can be read, so a misspelt command or a colour that does not parse
// shows up there and not here.
std::span<const FlagDesign> FlagDesigns() {
    // The span takes its length from the array itself, so a new row is picked up without a count
    // to keep in step.
    return kDesigns;
}

// Looks a row up by its exact code and gives a pointer into the table, or null when no row has it.
// The comparison is by content and minds the case: "GB" is found, "gb" is not, and an empty code
// finds nothing because no row has one. Language codes are not country codes, so AddLanguages
// first maps one to the other, "uk" to "UA" for instance, and passes only the country. The pointer
// belongs to the table, so the caller must not free it.
const FlagDesign* FindFlagDesign(std::string_view code) {
    // The loop variable has to stay a reference: its address is returned, and a copy would be gone
    // by the time the caller used it. Rows are tried in table order and the first match wins, so a
    // second row with the same code would never be found here, although AddFlags would still paint
    // it. "AF" is met at once, while "Unknown" and a missing code cost a walk through the whole
    // table. That is little for the handful of lookups AddLanguages makes, but worth knowing
    // before calling this for each row of a long list.
    for (const FlagDesign& f : kDesigns)
        if (code == f.code) return &f;
    // A missing code is an ordinary result, and choosing a substitute is left to the caller.
    // AddLanguages then asks for "Unknown" and uses that second result without testing it, so the
    // "Unknown" row must stay in the table under exactly that name.
    return nullptr;
}

}  // namespace Content::Art
