#pragma once

#include "condominiums/ZoneRecord.h"
#include "core/ui/RecordWindow.h"

#include <cstdint>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lumiro::condominiums::ui {

// The zone record ("frmZona"): inserts, alters, deletes or shows one zone
// of the condominium on screen in the condominium record, and browses over
// its zones. Opened from the zones tab, or from the fraction record to show
// the fraction's zone; there the zone on screen when it closes is the
// fraction record's choice (shownZone). The rules live in ZoneRecord.
class ZoneWindow : public lumiro::ui::RecordWindow {
    Q_OBJECT
public:
    struct Opening {
        QString condominium;        // the condominium's code
        QString condominiumAddress; // proposed for a new zone
        QStringList browseKeys;     // the zones to browse, in order
        std::int64_t key = 0;       // the zone to show (not when inserting)
    };
    ZoneWindow(Session& session, records::Mode mode, Opening opening, QWidget* parent = nullptr);

    // The buttons' commands.
    void save();
    void cancel();
    void remove();

    // The zone on screen: its key (0 for none) and name.
    std::int64_t shownZone() const { return shown_; }
    QString shownName() const;

    QLineEdit* nome() const { return nome_; }
    QPlainTextEdit* morada() const { return morada_; }
    QLineEdit* saldoInicial() const { return saldoInicial_; }
    QLineEdit* saldoInicialFR() const { return saldoInicialFR_; }
    QPushButton* gravar() const { return gravar_; }
    QPushButton* eliminar() const { return eliminar_; }

signals:
    // A zone was saved or deleted: the zones grid refills.
    void changed();

protected:
    bool showKey(const QString& key) override;
    void clearForm() override;
    void beforeBrowsing() override;

private:
    ZoneForm read() const;
    void write(const ZoneForm& form);
    void setFieldsEnabled(bool enabled);
    bool refuse(const ZoneRefusal& refusal);
    QLineEdit* balanceBox(ZoneField field) const;
    void balanceLeft(QLineEdit* box, ZoneField field);
    void warn(int textId);

    Opening opening_;
    std::int64_t shown_ = 0;
    bool editable_ = false;
    bool locked_ = false;   // the condominium is active: balances fixed
    bool checking_ = false; // a leaving check is showing its message
    QLineEdit* nome_ = nullptr;
    QPlainTextEdit* morada_ = nullptr;
    QLineEdit* saldoInicial_ = nullptr;
    QLineEdit* saldoInicialFR_ = nullptr;
    QPushButton* gravar_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    QPushButton* sair_ = nullptr;
    QPushButton* eliminar_ = nullptr;
};

} // namespace lumiro::condominiums::ui
