#pragma once

#include "core/db/Database.h"
#include "correspondence/Criteria.h"

#include <QString>

#include <cstdint>
#include <vector>

// The fractions of one condominium as the correspondence window's grids list
// them, read by one query. Each row keeps, beside the texts shown, the
// fraction's code as stored and the owner's and tenant's payer codes: the
// operations work on codes, since names can repeat.
namespace lumiro::correspondence {

struct FractionRow {
    QString zona;            // empty when the fraction has no zone
    QString codFraccao;      // as stored ("  12")
    QString descricao;
    QString proprietario;    // empty when there is none
    QString inquilino;       // empty when there is none
    std::int64_t codProprietario = 0; // 0: none
    std::int64_t codInquilino = 0;    // 0: none
};

// The order a grid's bold label asks for. Marca and None add no order of the
// query (the rows come in fraction order); Marca sorts the grid on its mark
// column once filled (markSorted).
enum class FractionSort { None, Zona, Fraccao, Descricao, Proprietario, Inquilino, Marca, Valor };

// The grid's header labels, in column order, give the sorts in the same
// order (zone, fraction, description, owner, tenant, then the mark); the
// debtors grid has its value before the mark.
FractionSort sortOfLabel(int label);
FractionSort sortOfDebtorLabel(int label);

// The pieces the fraction grids' queries share (the debtors grid adds its
// sums): the columns of a row (Zona, Cod, Descricao, Prop, Inq, CodProp,
// CodInq), the joins of the zone, owner (Prop) and tenant (Inq) to
// TFraccao, the order of a bold label ending with the fraction's code
// (`valueOrder` for the value label), and a row read back.
QString fractionColumns();
QString fractionJoins();
QString fractionOrder(FractionSort sort, const QString& valueOrder = {});
FractionRow readFraction(const db::Row& row);

// The payer code of a row's owner or tenant (0: none).
std::int64_t addresseeOf(const FractionRow& row, Addressee who);

// The fractions of a condominium; no condominium (an empty code): no row.
std::vector<FractionRow> fractionRows(db::Database& db, const QString& codCondominio, FractionSort sort);

// The grid sorted on its mark column, ascending: the positions of the rows
// in their new order, the unmarked rows (an empty mark) before the marked
// ones ("X"), each group in its former order.
std::vector<int> markOrder(const std::vector<bool>& marks);

// The registered-mail grid follows its addressee: for tenants every marked
// row without a tenant loses its mark (unmarkWithoutTenant, also run before
// the forms are printed to tenants); for owners every row is marked again.
void unmarkWithoutTenant(std::vector<bool>& marks, const std::vector<FractionRow>& rows);
void markByAddressee(std::vector<bool>& marks, const std::vector<FractionRow>& rows, Addressee addressee);

} // namespace lumiro::correspondence
