#ifndef WINDOWSYSTEM_H
#define WINDOWSYSTEM_H

#include "picturebox.h"

#include <QIcon>

class Clock;

// What a window gets from the system it runs on beside its widgets: the clock that drives its
// timers, the decoding of its built-in pictures, and the end of the program.
class WindowSystem
{
public:
    WindowSystem() = default;
    WindowSystem(const WindowSystem &) = delete;
    WindowSystem &operator=(const WindowSystem &) = delete;
    virtual ~WindowSystem();

    virtual Clock &clock() = 0;

    // Decodes a built-in picture file (BMP) or icon file (ICO, every image in it), by the
    // name it has among the built-in pictures.
    virtual Picture decodePicture(std::string_view name);
    virtual QIcon decodeIcon(std::string_view name);

    // Ends the program at once: no timer ticks and no event is handled after it.
    virtual void end() = 0;
};

#endif // WINDOWSYSTEM_H
