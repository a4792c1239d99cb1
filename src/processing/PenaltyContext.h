#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// What a penalty table is opened for: the calculation date and the rows to
// list. The penalties window opens it for one condominium or a batch; the
// receiving window for the fraction or the payer it receives from.
namespace lumiro::processing {

// Who opened the penalty table, and so which rows it lists.
enum class PenaltyOrigin : char {
    Individual = 'I', // the penalties window, one condominium
    Lote = 'L',       // the penalties window, the condominiums marked in its batch list
    Fraccao = 'F',    // the receiving window, receiving by fraction
    Entidade = 'E',   // the receiving window, receiving by payer
};

// The side on which a payer was chosen in the receiving window.
enum class PayerSide { Proprietario, Inquilino };

struct PenaltyContext {
    // D, the calculation date of every amount of the table and of its
    // posting; the notices it posts are issued and due on it.
    QDate data{};
    PenaltyOrigin origem = PenaltyOrigin::Individual;
    // "I": the condominium; "L": the marked condominiums in the batch list's
    // order; "F": the condominium of the fraction received; "E": the
    // condominium the payer is received in, or none for all of them.
    QStringList condominios{};
    // "F": the fraction received.
    QString fraccao{};
    // "F": the payer chosen, when one is; "E": the payer received.
    std::optional<std::int64_t> pagador;
    // "F" with a payer: whether it was chosen as owner or as tenant.
    PayerSide lado = PayerSide::Proprietario;
};

// What the penalty table ("frmPenalizQuadro") is opened with: the context
// and, from the receiving window, whether the opener disabled itself for the
// table (which enables it again when it closes).
struct PenaltyTableRequest {
    PenaltyContext context{};
    bool bloqueado = false;
};

// The receiving window's side of a penalty table it opened: after the table
// has created its notices it asks the window to list the fraction's or the
// payer's outstanding notices again (Ver_Seleccao), the new ones among them.
// The receiving window implements it; the table finds it on its opener.
class PenaltyOpener {
public:
    virtual ~PenaltyOpener() = default;
    virtual void verSeleccao() = 0;
};

} // namespace lumiro::processing
