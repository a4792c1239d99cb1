#pragma once

#include "budgets/BudgetContext.h"
#include "budgets/ZoneSplit.h"

#include "core/Reading.h"
#include "core/Session.h"

#include <QDialog>

#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;
class QVBoxLayout;

namespace lumiro::budgets::ui {

class ValueGrid;

// What the budgeted heading window ("frmValorOrc") and the reserve-fund
// window ("frmValorFR") share: a value split between the condominium's
// zones by a key ("Proporcional", "Equitativa", "Perm Aux 1", "Perm Aux 2"),
// automatically over the zones chosen by double clicks or "Todas as Zonas",
// or typed per zone ("Manual"); the check that the zones add up to the
// value, offering to correct the value or the first zone; "Gravar" (only
// for the condominium's current exercise) and "Limpar".
class ZoneSplitWindow : public QDialog {
    Q_OBJECT
public:
    enum Task { Gravar = 0, Limpar = 1 };

    ValueGrid* grid() const { return quadro_; }
    QLineEdit* valueBox() const { return valor_; }
    QAction* task(Task t) const;
    QAction* selectAllZones() const { return todas_; }
    QRadioButton* keyOption(SplitKey key) const;
    QRadioButton* automaticOption() const { return aut_; }
    QRadioButton* manualOption() const { return manual_; }

    SplitKey key() const;
    void setKey(SplitKey key);
    bool automatic() const;
    void setAutomatic(bool automatic);

    // SeleccionarTodasZonas: with "Automática" and a value, every zone is
    // chosen and the value split again.
    void seleccionarTodasZonas();
    // RepartirPorZonas: with "Automática" and a value, the chosen zones get
    // their shares.
    void repartirPorZonas();
    // "Gravar": the window's checks, the comparison with the zones, the
    // question and the save; the window closes once saved.
    virtual void gravar() = 0;
    // "Limpar": after the cancel question (when the settings row asks).
    void limpar();

protected:
    ZoneSplitWindow(Session& session, BudgetContext* context, const QString& objectName, int caption,
                    int valueCaption, int assignmentCaption, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The value box as its check reads it.
    virtual Reading<Money> readValue(const QString& text) const = 0;
    // The value box left, or Enter in it.
    virtual void valueLeft(bool enter) = 0;
    // What "Limpar" empties besides the value, the options and the zones.
    virtual void clearMore() {}

    // Verificar_Particao: true when the zones add up to the value, possibly
    // after the user chose to correct the value or the first zone. With
    // `zoneRequired`, no zone holding an amount is refused first ("Por
    // favor seleccione uma zona.").
    bool verificarParticao(bool zoneRequired);
    // The zone cells, one per zone.
    QStringList cells() const;
    void setCells(const QStringList& cells);
    // Gives the focus to a box after the message being shown.
    void refocus(QWidget* w);
    void info(int text);
    void warn(int text);
    void updateTyping();

    Session& session_;
    BudgetContext* context_;
    std::vector<SplitZone> zones_;
    QVBoxLayout* top_ = nullptr;    // the window's own boxes above the value
    QVBoxLayout* bottom_ = nullptr; // and under the grid

private:
    void zoneDoubleClicked(int row);

    QLabel* valorLabel_ = nullptr;
    QLineEdit* valor_ = nullptr;
    QGroupBox* keys_ = nullptr;
    QRadioButton* options_[4] = {};
    QRadioButton* aut_ = nullptr;
    QRadioButton* manual_ = nullptr;
    ValueGrid* quadro_ = nullptr;
    QAction* todas_ = nullptr;
    QToolBar* tarefas_ = nullptr;
    std::vector<QAction*> tasks_;
    bool checking_ = false;
};

} // namespace lumiro::budgets::ui
