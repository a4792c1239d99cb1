#pragma once

#include "core/Rights.h"
#include "core/Session.h"
#include "core/ui/Picker.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <any>
#include <functional>
#include <optional>

class QWidget;

namespace lumiro::ui {

// What a window is given when it is opened by name.
struct WindowRequest {
    Session* session = nullptr;
    QWidget* parent = nullptr;      // the window that opens it (the main window for menu commands)
    QString mode;                   // how the window is to work; each window documents its modes
    // The window's arguments: the one struct its name takes
    // (core/WindowArguments.h); empty when the opener hands none.
    std::any arguments;
    // The user's rights row that let the command through; the window enables
    // its insert, alter and delete buttons from it. Empty when the command
    // checks no row.
    std::optional<rights::RightsRow> rights;

    // The arguments as the window's struct; the struct's defaults when the
    // opener handed none (or another struct).
    template <typename Args>
    Args argumentsAs() const
    {
        const Args* given = std::any_cast<Args>(&arguments);
        return given ? *given : Args{};
    }
};

enum class Presentation { Modal, Modeless };

// Builds a window. A modal window is shown with exec() when it is a QDialog
// and with an application-modal loop otherwise; before it closes it may set
// its "resultado" property, which the opener receives.
using WindowFactory = std::function<QWidget*(const WindowRequest&)>;

// The windows of every subsystem, by their names ("frmCondominios",
// "frmPagadores", ...). Each window library registers its factories at start;
// windows of one subsystem open those of another only through here. A name
// that nobody registered cannot be opened: its commands stay disabled.
// Every window opened or built here stays above the window that opens it
// (the request's parent): a dialog-type window tied to that owner.
class WindowRegistry {
public:
    void add(const QString& name, WindowFactory factory);
    bool has(const QString& name) const;

    // The open modeless instance of a window, or null.
    QWidget* openInstance(const QString& name) const;
    // Brings an open modeless window to the front; false when none is open.
    bool bringForward(const QString& name) const;

    // Opens a modal window and waits until it is closed; returns its
    // "resultado" property (invalid when the name is not registered).
    QVariant openModal(const QString& name, const WindowRequest& request);
    // Opens the list `name` as a picker, modally, its filter preset to
    // `preset`: the row chosen; nothing when none was chosen or the list is
    // not registered. `mode`: the picker mode, or a list's own picking mode.
    PickerResult pick(const QString& name, Session& session, QWidget* parent, const QString& preset,
                      const QString& mode = pickerMode());
    // Opens a modeless window once: while it is open the same window is
    // brought forward and returned. Null when the name is not registered.
    QWidget* openModeless(const QString& name, const WindowRequest& request);

    QVariant open(const QString& name, const WindowRequest& request, Presentation presentation);

    // Builds a window without showing it, for an opener that shows it and
    // follows it itself (a record opened over the opener's own grid). Null
    // when the name is not registered or the factory refuses.
    QWidget* create(const QString& name, const WindowRequest& request) const;

    // The tooltip of commands whose window is not registered, in the
    // language of `languageOffset`.
    static QString unavailableText(int languageOffset = 0);

private:
    QHash<QString, WindowFactory> factories_;
    QHash<QString, QPointer<QWidget>> open_;
};

} // namespace lumiro::ui
