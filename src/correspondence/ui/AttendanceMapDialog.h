#pragma once

#include "core/Session.h"

#include <QDialog>

#include <cstdint>

class QLineEdit;
class QRadioButton;

namespace lumiro::correspondence::ui {

// The attendance map's dialog ("frmImpAss"): the map's title, proposed as
// "Presenças na Assembleia de" and the assembly's date, and its order (by
// owner's name, or by fraction); "Imprimir" shows report 85 and closes.
class AttendanceMapDialog : public QDialog {
    Q_OBJECT
public:
    static QString name() { return QStringLiteral("frmImpAss"); }
    AttendanceMapDialog(Session& session, const QString& condominium, std::int64_t codAssembleia,
                        QWidget* parent = nullptr);

    QLineEdit* title() const { return titulo_; }
    void print(); // "Imprimir"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Session& session_;
    QString condominium_;
    std::int64_t codAssembleia_;
    QLineEdit* titulo_;
    QRadioButton* porFraccao_;
};

} // namespace lumiro::correspondence::ui
