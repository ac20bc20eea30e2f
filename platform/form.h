#ifndef FORM_H
#define FORM_H

#include "commandbutton.h"
#include "controlarray.h"
#include "description.h"
#include "label.h"
#include "picturebox.h"
#include "timer.h"

#include <QWidget>

#include <memory>
#include <span>

class FrameMarginsRequest;
class NativeWindowDestroyedWatch;
class WindowSystem;

// A top-level window built from its description: the window's own properties, then every
// control in the description's order, which is also the z-order (the first in front). The
// window owns its controls; a subclass finds them by name to run its event procedures on.
//
// The window stands at the place its description gives, wherever it fits there with its frame;
// on a screen too small for that place, it moves the least distance that keeps it on the screen.
//
// Closing the window ends the program: it is the only window, and no handler of the program
// runs on the way out. Another program's destroying the window ends it the same way.
class Form : public QWidget
{
    Q_OBJECT

public:
    Form(WindowSystem &system, const FormDescription &form,
         std::span<const ControlDescription> controls);
    ~Form() override;

    void setVisible(bool visible) override;

protected:
    Timer *timer(std::string_view name) const;
    CommandButton *commandButton(std::string_view name) const;
    Label *label(std::string_view name) const;
    PictureBox *image(std::string_view name) const;
    ControlArray<PictureBox> imageArray(std::string_view name) const;

    WindowSystem &windowSystem() const { return m_system; }

    void closeEvent(QCloseEvent *event) override;

private:
    QObject *build(const ControlDescription &control);
    void keepOnScreen();
    template <typename Control>
    Control *find(std::string_view name) const;

    WindowSystem &m_system;
    bool m_showInTaskbar = true;
    std::unique_ptr<FrameMarginsRequest> m_frameMargins;
    std::unique_ptr<NativeWindowDestroyedWatch> m_destroyedWatch;
};

#endif // FORM_H
