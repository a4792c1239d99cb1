#pragma once

#include "processing/PenaltyContext.h"

#include "core/ui/WorkWindow.h"

#include <QDate>

namespace lumiro::ui {
class MaskedBox;
}

namespace lumiro::processing::ui {

// frmPenalizacoes, "Penalizações": where a penalty calculation starts, for
// one active condominium ("Individual") or the active condominiums marked in
// the batch list ("Lote", every one marked when it is listed), at the
// calculation date typed (today when the window opens). "Calcular valores"
// checks the date and the condominium and opens the penalty table
// (frmPenalizQuadro) modal, with the window covered until it closes; the
// window then stays as it was, to calculate again. While it is open its date
// is the calculation date of the penalty tables the receiving window opens:
// the window keeps it in its property "dataPenalizacao" (a QDate, invalid
// while the box holds no date).
class PenaltiesWindow : public lumiro::ui::WorkWindow {
    Q_OBJECT
public:
    // Columns of the batch list.
    enum LoteColumn { LoteCodigo = 0, LoteNome = 1, LoteMarca = 2 };

    // `today` is the date the window starts with (the current date when
    // invalid).
    explicit PenaltiesWindow(Session& session, QWidget* parent = nullptr, const QDate& today = QDate());

    // The date typed, invalid while the box is empty or refused.
    QDate dataCalculo() const;

    // Button "Calcular valores": the checks, then the penalty table.
    void calcularValores();

private:
    lumiro::ui::CondominiumScope* scope_ = nullptr;
    lumiro::ui::MaskedBox* data_ = nullptr;
};

} // namespace lumiro::processing::ui
