// templates.cpp: the built-in letter templates.
//
// Each letter row is the code string of a reference stroke of that letter,
// coded exactly as stroke_recognize codes a stroke: 16 evenly spaced samples
// plus the last point, every code pointing from a sample back to the one two
// places earlier (a stroke drawn down reads "9", pointing up the screen; one
// drawn right reads "A", pointing left). The space is a stroke to the right,
// the dot a stylus held still (every sample on one pixel codes as "L"). The
// last two rows are blank: their 0 bytes sit at distance 0 from "@" and,
// should one of them win, the result is 0.
#include <handheld/stroke/stroke.h>

namespace handheld {

const StrokeTemplate STROKE_TEMPLATES[STROKE_BUILTIN_COUNT] = {
    {' ', "AAAAAAAAAAAAAAA"},
    {'a', "FGGGGGFB;:;;;;;"},
    {'b', "JJJJJIGC>:8=<62"},
    {'c', "01234689;<>?@BC"},
    {'d', "=995KJIFB?=;853"},
    {'e', "1236;>@136;=?@A"},
    {'f', "121111399998779"},
    {'g', "235689;=@CFIJEA"},
    {'h', "8999999;HFEA><:"},
    {'i', "999999999999999"},
    {'j', "999999998653100"},
    {'k', "654320NIDCA?==="},
    {'l', "999999988<AA@@@"},
    {'m', "HGGEA<;EFDA=;99"},
    {'n', "HHHIE<;;;<GIHHH"},
    {'o', "4689;<?BDFHKMO0"},
    {'p', "<KJIIIHGEB>;853"},
    {'q', "4679<?CDFHKMJBA"},
    {'r', "999IIIIGC?:53<="},
    {'s', "0235:>?>>;73100"},
    {'t', "AAAA@@@;8999999"},
    {'u', "899:;<>ACEGHHIH"},
    {'v', ";;:::::?FGGHHGF"},
    {'w', "::;=BA<<@CDEFGH"},
    {'x', ";;;;;;;;;;;;;;;"},
    {'y', ">;=AFF899974OIF"},
    {'z', ">A@@>843348?@AA"},
    {'.', "LLLLLLLLLLLLLLL"},
    {0, ""},
    {0, ""},
};

}  // namespace handheld
