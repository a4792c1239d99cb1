/*
 * Reads a condominium box. condominiumCode cuts the code from the text. acceptCondominium looks
 * that code up in TCondominio and ranks the outcome as blank, unknown, inactive or accepted.
 * markedCodes collects the codes of the marked rows of a batch grid.
 */
#include "CondominiumChoice.h"

#include "core/EstadoCondominio.h"
#include "core/TextIds.h"

namespace lumiro {

QString condominiumCode(const QString& boxText)
{
    // Example: "0042 - Rua Nova" gives "0042", and "0042" gives itself.
    return boxText.section(QLatin1Char('-'), 0, 0).trimmed();
}

CondominiumAcceptance acceptCondominium(db::Database& db, const QString& boxText, int unknownText)
{
    CondominiumAcceptance a;
    if (boxText.trimmed().isEmpty())
        return a;
    const auto row = db.queryOne(QStringLiteral("SELECT CodCondominio, Nome, Estado FROM TCondominio "
                                                "WHERE CodCondominio = ?"),
                                 {condominiumCode(boxText)});
    if (!row) {
        a.outcome = CondominiumAcceptance::Outcome::Unknown;
        // A zero unknownText falls back to RegistoInexistente.
        a.refusalText = unknownText != 0 ? unknownText : int(txt::RegistoInexistente);
        return a;
    }
    if (!estados::isActive(row->text(u"Estado"))) {
        a.outcome = CondominiumAcceptance::Outcome::Inactive;
        a.refusalText = txt::EsteCondominioNaoEstaActivo;
        return a;
    }
    a.outcome = CondominiumAcceptance::Outcome::Accepted;
    // The code is the stored one, trimmed, not the typed text, so item() shows the table's code
    // and name.
    a.codigo = row->text(u"CodCondominio").trimmed();
    a.nome = row->text(u"Nome");
    return a;
}

QStringList markedCodes(const std::vector<BatchCondominium>& rows)
{
    QStringList codes;
    for (const BatchCondominium& r : rows)
        if (r.marcado)
            codes << r.codigo.trimmed();
    return codes;
}

} // namespace lumiro
