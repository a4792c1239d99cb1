#pragma once

#include "budgets/CondominiumSheets.h"
#include "core/Session.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace lumiro::budgets::ui {

// frmImpCondominio, "Imprimir informação do condomínio": the information
// sheets of the condominium shown in its record, chosen by ticks and
// previewed one after the other. Opened modally by the condominium record,
// by name: it lives in budgets because the budget sheet needs the budget
// logic, which builds on the condominiums'.
class CondominiumSheetsWindow : public QDialog {
    Q_OBJECT
public:
    // `exercicio` is the exercise shown in the record (it may be unsaved).
    CondominiumSheetsWindow(Session& session, const QString& codCondominio, int exercicio, QWidget* parent = nullptr);

    SheetChoice choice() const;
    // "Seleccionar tudo" (true) and "Limpar selecções" (false).
    void markAll(bool ticked);
    // "Imprimir": the sheets asked for, each previewed once the previous
    // preview closed; the window is enabled again whatever happens.
    void imprimir();

private:
    void follow();

    Session& session_;
    QString codCondominio_;
    int exercicio_ = 0;
    QCheckBox* informacaoGeral_ = nullptr;
    QCheckBox* seguro_ = nullptr;
    QCheckBox* contactos_ = nullptr;
    QCheckBox* bancos_ = nullptr;
    QCheckBox* documentos_ = nullptr;
    QCheckBox* obs_ = nullptr;
    QCheckBox* fraccoes_ = nullptr;
    QRadioButton* resFrac_ = nullptr;
    QRadioButton* detFrac_ = nullptr;
    QCheckBox* orcActivo_ = nullptr;
    QRadioButton* orcSimples_ = nullptr;
    QRadioButton* orcCompleta_ = nullptr;
    QCheckBox* dados_ = nullptr;
};

} // namespace lumiro::budgets::ui
