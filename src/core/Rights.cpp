/*
 * Decides what the logged-in user may do on a rights key by reading that user's TAcessos row
 * through readRow and turning its four flags into a records::Refusal, a Decision or a numeric
 * code. No result is cached: each check reads the row again, so a change to TAcessos is seen by
 * the next check. Only abreFormSePermitido, administratorOnly and permissaoCopiasSeguranca let the
 * administrator level through without looking at the row's rights. The other checks treat every
 * level alike. refuse and allow build every Decision, and warnings are already translated through
 * session.text, in the order they are appended.
 */
#include "Rights.h"

#include "core/TextIds.h"

namespace lumiro::rights {

namespace {

// The rights key that readRow matches against TAcessos.Menu for backups.
const QString kCopiasSeguranca = QStringLiteral("Copias de Seguranca");

// The row that was read is kept even on refusal, so a caller can still see which rights the user
// holds.
Decision refuse(QStringList warnings, std::optional<RightsRow> row = std::nullopt)
{
    Decision d;
    d.allowed = false;
    d.warnings = std::move(warnings);
    d.row = row;
    return d;
}

Decision allow(std::optional<RightsRow> row = std::nullopt)
{
    Decision d;
    d.allowed = true;
    d.row = row;
    return d;
}

// Compared with kAdministratorLevel; a level stored as any other number gets no bypass.
bool isAdministrator(const Session& session)
{
    return session.userLevel == kAdministratorLevel;
}

} // namespace

bool has(const RightsRow& row, Right right)
{
    switch (right) {
    case Right::Consultar: return row.consultar;
    case Right::Alterar: return row.alterar;
    case Right::Inserir: return row.inserir;
    case Right::Eliminar: return row.eliminar;
    }
    // Reached only for a value outside the four enumerators, which then counts as not held.
    return false;
}

Right rightOf(records::Mode mode)
{
    switch (mode) {
    case records::Mode::Insert: return Right::Inserir;
    case records::Mode::Alter: return Right::Alterar;
    case records::Mode::Delete: return Right::Eliminar;
    // Consulting writes nothing, so it breaks out to the consult right below.
    case records::Mode::Consult: break;
    }
    return Right::Consultar;
}

records::Refusal refusalWithout(Session& session, const QString& key, Right right, int refusalText)
{
    const auto row = readRow(session.db(), session.userCode, key);
    // A missing row is refused with its own text before any right is looked at, whatever
    // refusalText says.
    if (!row)
        return records::Refusal(txt::RegistoInexistente);
    if (has(*row, right))
        return {};
    // A refusalText of 0 selects the default refusal text.
    return records::Refusal(refusalText != 0 ? refusalText : int(txt::OUtilizadorNaoTemPermissaoPara_11555));
}

std::optional<RightsRow> readRow(db::Database& db, const QString& userCode, const QString& key)
{
    const auto row = db.queryOne(QStringLiteral("SELECT Consultar, Alterar, Inserir, Eliminar FROM TAcessos "
                                                "WHERE CodUtilizador = ? AND Menu = ?"),
                                 {userCode, key});
    if (!row)
        return std::nullopt;
    RightsRow r;
    // Any nonzero stored value grants the right, not only 1.
    r.consultar = row->integer(u"Consultar") != 0;
    r.alterar = row->integer(u"Alterar") != 0;
    r.inserir = row->integer(u"Inserir") != 0;
    r.eliminar = row->integer(u"Eliminar") != 0;
    return r;
}

int permissaoConsulta(Session& session, const QString& key, QStringList* warnings)
{
    auto warn = [warnings](const QString& text) {
        if (warnings)
            warnings->append(text);
    };
    // The empty table is checked before the user's row, so with no rights at all every key yields
    // 4 rather than 0.
    if (session.db().scalar(QStringLiteral("SELECT COUNT(*) FROM TAcessos")).toInt() == 0) {
        warn(session.text(txt::TabelaVazia));
        return 4;
    }
    const auto row = readRow(session.db(), session.userCode, key);
    if (!row) {
        warn(session.text(txt::RegistoInexistente));
        return 0;
    }
    if (row->consultar)
        return 1;
    warn(session.text(txt::OUtilizadorNaoTemPermissaoPara_11556));
    return 3;
}

Decision abreFormPermissoes(Session& session, const QString& key)
{
    const auto row = readRow(session.db(), session.userCode, key);
    if (!row)
        return refuse({session.text(txt::RegistoInexistente)});
    // A row without the consult right does not open the window either.
    if (!row->consultar)
        return refuse({session.text(txt::NaoTemPermissoesParaEsteMenu)}, row);
    return allow(row);
}

Decision abreFormSePermitido(Session& session, const QString& key)
{
    // The row is still read for an administrator, so the Decision carries it when present; a
    // missing row is allowed without a warning.
    if (isAdministrator(session))
        return allow(readRow(session.db(), session.userCode, key));
    const auto row = readRow(session.db(), session.userCode, key);
    if (!row)
        return refuse({session.text(txt::RegistoInexistente), session.text(txt::NaoTemPermissoesParaEsteMenu)});
    if (!row->consultar)
        return refuse({session.text(txt::NaoTemPermissoesParaEsteMenu)}, row);
    return allow(row);
}

Decision requireRight(Session& session, const QString& key, Right right, int refusalText)
{
    const auto row = readRow(session.db(), session.userCode, key);
    if (!row)
        return refuse({session.text(txt::RegistoInexistente)});
    // A granted right is still refused without the consult right; with refusalText 0 the warnings
    // stay empty and the refusal is silent.
    if (!has(*row, right) || !row->consultar) {
        QStringList warnings;
        if (refusalText != 0)
            warnings << session.text(refusalText);
        return refuse(warnings, row);
    }
    return allow(row);
}

Decision administratorOnly(Session& session)
{
    if (isAdministrator(session))
        return allow();
    return refuse({session.text(txt::UtilizadorSemPermissaoDeAcederA)});
}

Decision permissaoCopiasSeguranca(Session& session)
{
    if (isAdministrator(session))
        return allow();
    const auto row = readRow(session.db(), session.userCode, kCopiasSeguranca);
    if (!row)
        return refuse({session.text(txt::RegistoInexistente)});
    // A row that holds none of the four rights is refused without a warning, unlike a missing row.
    if (!row->any())
        return refuse({}, row);
    return allow(row);
}

} // namespace lumiro::rights
