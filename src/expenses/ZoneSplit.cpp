#include "ZoneSplit.h"

#include "expenses/ExpenseRecords.h"

namespace lumiro::expenses {

Metodo metodoDoCodigo(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    if (c == reparticao::Orcamento)
        return Metodo::Orcamento;
    if (c == reparticao::Processamento)
        return Metodo::Facturacao;
    if (c == reparticao::Fraccoes)
        return Metodo::Equitativa;
    if (c == reparticao::Manual)
        return Metodo::Manual;
    return Metodo::Proporcional;
}

QString codigoDoMetodo(Metodo metodo)
{
    switch (metodo) {
    case Metodo::Orcamento: return reparticao::Orcamento;
    case Metodo::Facturacao: return reparticao::Processamento;
    case Metodo::Equitativa: return reparticao::Fraccoes;
    case Metodo::Manual: return reparticao::Manual;
    case Metodo::Proporcional: break;
    }
    return reparticao::Permilagem;
}

} // namespace lumiro::expenses
