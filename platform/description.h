#ifndef DESCRIPTION_H
#define DESCRIPTION_H

#include <QtGlobal>

#include <optional>
#include <string_view>

// How a window and its controls are described: plain data in the units of the description,
// twips for places and sizes (15 to a pixel) and 0x00BBGGRR for colours. Form builds the
// window from it.

constexpr int twipsPerPixel = 15;
// The size of the font a window and its controls use when the description gives none.
constexpr double defaultFontPointSize = 8.25;

enum class ControlKind { Timer, CommandButton, Label, Image };
enum class Alignment { LeftJustify = 0, RightJustify = 1, Center = 2 };
enum class BorderStyle { None = 0, FixedSingle = 1 };
enum class FormBorderStyle { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3 };

struct FontDescription
{
    std::string_view name = {};
    double size = 0; // points
    int weight = 400; // 400 normal, 700 bold
    int charset = 0; // 0 is ANSI; Qt's fonts are Unicode, so it selects nothing here
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    // The face used where `name` is not installed, how far to narrow it (100 keeps it) and
    // its weight.
    std::string_view substitute = {};
    int substituteStretch = 100;
    int substituteWeight = 400;
};

struct FormDescription
{
    std::string_view caption = {};
    int clientLeft = 0; // the client area's top-left corner on the screen
    int clientTop = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    FormBorderStyle borderStyle = FormBorderStyle::Sizable;
    bool controlBox = true; // close box and system menu
    bool maxButton = true;
    bool minButton = true;
    bool showInTaskbar = true;
    quint32 backColor = 0;
    std::string_view icon = {}; // a built-in picture
};

struct ControlDescription
{
    ControlKind kind;
    std::string_view name = {};
    int index = -1; // the element's index in a control array, -1 for a single control
    int left = 0; // from the client area's top-left corner
    int top = 0;
    int width = 0;
    int height = 0;
    std::string_view caption = {};
    int interval = 0; // milliseconds
    bool enabled = true;
    bool visible = true;
    std::optional<quint32> backColor = {};
    std::optional<quint32> foreColor = {};
    Alignment alignment = Alignment::LeftJustify;
    bool autoSize = false;
    bool wordWrap = false;
    BorderStyle borderStyle = BorderStyle::None;
    bool stretch = false;
    std::string_view picture = {}; // a built-in picture
    const FontDescription *font = nullptr; // the window system's default when null
    int tabIndex = -1; // -1 for controls that have no place in the tab order
};

#endif // DESCRIPTION_H
