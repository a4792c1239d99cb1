#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace lumiro::ui {

// The notice shown over a window while work runs for it: "Por favor
// aguarde...", "Processando informação...". The window is disabled under it
// and the pointer is the hourglass until the notice goes (unload(), or its
// end, also when the work fails). It is not modal and stays over its own
// window only: a message box the work shows comes above it, and the work
// steps the notice aside while the box is open (Pause), so that the window's
// question can be answered.
class FrmInforma : public QWidget {
    Q_OBJECT
public:
    explicit FrmInforma(int languageOffset = 0);
    ~FrmInforma() override;

    // Disables `caller`, remembers it and shows the notice over it.
    void iniciaForm(QWidget* caller);
    // Hides the notice and enables the remembered window again.
    void unload();
    bool isLoaded() const { return loaded_; }
    QString message() const;

    // While it lives, the notice is gone and its window usable (a message
    // box of the work is open); then the notice covers the window again.
    // Does nothing for a notice not shown (or none).
    class Pause {
    public:
        explicit Pause(FrmInforma* notice);
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        QPointer<FrmInforma> notice_;
        QPointer<QWidget> caller_;
    };

private:
    QLabel* message_;
    QPointer<QWidget> caller_;
    QPointer<QWidget> focus_;
    bool wasActive_ = false;
    bool loaded_ = false;
};

} // namespace lumiro::ui
