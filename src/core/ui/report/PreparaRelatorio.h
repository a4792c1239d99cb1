#pragma once

#include "core/report/WorkTables.h"
#include "core/ui/FrmInforma.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QTimer;

namespace lumiro {
struct Session;
}

namespace lumiro::ui::report {

// How often the wait window tries again and asks the user.
struct WaitTiming {
    int retryMs = 500;
    int askMs = 5000;
};

// The window shown while another program holds the work tables: it tries to
// open them again at every retry tick and, at every ask tick, asks whether
// to go on waiting.
class WaitForm : public QDialog {
    Q_OBJECT
public:
    using Attempt = std::function<lumiro::report::WorkTables::OpenResult()>;
    WaitForm(Attempt attempt, std::function<QString()> lastError, WaitTiming timing, int languageOffset,
             QWidget* parent = nullptr);

    // Tries at once and, when busy, waits modally. True once opened; false
    // when the user gave up or the opening failed for another reason (the
    // failure is shown).
    bool run();
    int attempts() const { return attempts_; }
    int questions() const { return questions_; }

private:
    void tryOpen();
    void ask();
    void finish(bool opened);

    Attempt attempt_;
    std::function<QString()> lastError_;
    int languageOffset_;
    QTimer* retry_;
    QTimer* ask_;
    int attempts_ = 0;
    int questions_ = 0;
    bool opened_ = false;
    bool done_ = false;
};

// The preparation of a report in the work tables, as one guard: building it
// disables the calling window and opens the work tables, waiting while
// another program holds them; the cover then shows over the caller. Ending it
// (terminaRelatorio() or the destructor, also when an error leaves the
// building code) closes the work tables, removes the cover and enables the
// caller again, on every path, the focus back in the box that had it.
class PreparaRelatorio {
public:
    PreparaRelatorio(const Session& session, QWidget* caller, WaitTiming timing = WaitTiming());
    ~PreparaRelatorio();
    PreparaRelatorio(const PreparaRelatorio&) = delete;
    PreparaRelatorio& operator=(const PreparaRelatorio&) = delete;

    // True when the work tables are open for this report.
    bool temporariaAberta() const { return aberta_; }
    lumiro::report::WorkTables& tabelas() { return tables_; }
    // Makes sure every row written is in the file.
    void actualizaBDTemporaria();
    // Closes the work tables and gives the caller back. Safe to call again.
    void terminaRelatorio();

    int attempts() const { return attempts_; }
    bool overlayShown() const { return overlay_ && overlay_->isLoaded(); }

private:
    // The box of the caller's window that had the focus before, given it again.
    void giveFocusBack();

    QPointer<QWidget> caller_;
    QPointer<QWidget> focus_;
    lumiro::report::WorkTables tables_;
    std::unique_ptr<lumiro::ui::FrmInforma> overlay_;
    bool aberta_ = false;
    bool ended_ = false;
    int attempts_ = 0;
};

} // namespace lumiro::ui::report
