/*
 * Implements the users' list, the user record and the rights window over the TUtilizador table and
 * its TAcessos rights rows. One column table maps a user's columns in both directions. load reads
 * a row into UserData, and write turns UserData back into column values for records::writeRow.
 * write also passes a check that runs under the users' turn and an after step that creates and
 * fills rights rows within the same write. Rights grids are lists of RightsGridRow keyed by Menu,
 * and every save writes their four marks as 1 or 0 into TAcessos rows the user already has. The
 * built-in administrator is recognised by code, name and level together and is protected on
 * alteration and on removal.
 */
#include "Users.h"

#include "core/RecordColumns.h"
#include "core/Ownership.h"
#include "core/RecordWriter.h"
#include "core/Relations.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/TextCompare.h"
#include "core/Texts.h"
#include "core/db/RowWrite.h"
#include "shell/PasswordHash.h"

namespace lumiro::shell {

namespace {

// Users and their rights are written by an administrator only.
records::Refusal administratorsOnly(const Session& session)
{
    // A default-constructed Refusal means allowed; any level other than the administrator level
    // gets the refusal carrying the "no permission" text.
    return session.userLevel == rights::kAdministratorLevel ? records::Refusal()
                                                            : records::Refusal(txt::UtilizadorSemPermissaoDeAcederA);
}

// isBuiltIn matches only when this code, this name and level 5 are all present, so a user sharing
// just one of them gets no protection.
const QString kBuiltInCode = QStringLiteral("1");
const QString kBuiltInName = QStringLiteral("Quelbar");

// Codes are numbers as text: shorter codes first keeps them in numeric order.
const QStringList kCodeOrder{QStringLiteral("LENGTH(CodUtilizador)"), QStringLiteral("CodUtilizador")};

// Caption ids in profile order, so the caption at position i belongs to profile i + 1.
constexpr int kProfileTexts[] = {txt::Consultar, txt::ConsultarAlterar, txt::ConsultarAlterarInserir,
                                 txt::ConsultarAlterarInserirEliminar, txt::AdministradorDoSistema};

// Marks are stored as the integers 1 and 0, and readGrid counts only 1 as set.
int flag(bool b)
{
    return b ? 1 : 0;
}

using UserColumns = records::ColumnTable<UserData>;

// The columns of TUtilizador the record shows and writes (the password
// apart: it is never shown).
const UserColumns& userColumns()
{
    // Built once on first call and shared by load and write, so a column listed here is both read
    // and written, and a column left out is neither.
    static const UserColumns table{
        UserColumns::typed("CodUtilizador", &UserData::code),
        UserColumns::typed("Nome", &UserData::name),
        UserColumns::custom(
            "NivelUtilizador",
            [](UserData& u, const db::Row& r, const QString& c) {
                // A level outside 1 to 5 reads as 0, the "none chosen" value, which validate
                // refuses; a stored 7 therefore shows as 0, and the record cannot be saved until a
                // level is picked.
                u.level = int(r.integer(c));
                if (u.level < 1 || u.level > 5)
                    u.level = 0;
            },
            [](const UserData& u) { return db::Value(u.level); }),
        UserColumns::flag("PermiteGerarMovBancario", &UserData::geraMovBancario),
        UserColumns::flag("LMMais", &UserData::lmMais),
        UserColumns::flag("Ativo", &UserData::ativo),
        UserColumns::flag("LumiroOnline", &UserData::lumiroOnline),
        UserColumns::custom(
            "Lingua",
            [](UserData& u, const db::Row& r, const QString& c) {
                // Any stored value other than exactly "PT", including an empty value or "pt",
                // reads as "ES", so a row saved from the record always ends as "PT" or "ES".
                u.language = r.text(c) == QLatin1String("PT") ? QStringLiteral("PT") : QStringLiteral("ES");
            },
            [](const UserData& u) { return db::Value(u.language); }),
    };
    return table;
}

// Each row's key comes from Menu; when withRights is false the marks keep RightsRow's defaults,
// which keysForNewUser uses for its blank grid. The callback returns true to go on through every
// row.
std::vector<RightsGridRow> readGrid(db::Database& db, const QString& sql, const db::Params& params, bool withRights)
{
    std::vector<RightsGridRow> rows;
    db.forEach(sql, params, [&rows, withRights](const db::Row& r) {
        RightsGridRow row;
        row.key = r.text(u"Menu");
        if (withRights) {
            // Any stored value other than 1 counts as not set.
            row.rights.consultar = r.integer(u"Consultar") == 1;
            row.rights.alterar = r.integer(u"Alterar") == 1;
            row.rights.inserir = r.integer(u"Inserir") == 1;
            row.rights.eliminar = r.integer(u"Eliminar") == 1;
        }
        rows.push_back(row);
        return true;
    });
    return rows;
}

// A user's row: its typed code unique in the table, so the writers of
// users take turns; a new code carried to the rows that name him; written by
// an administrator only.
const records::RowTable& userTable()
{
    // Shared by write, remove and AccessRights::save, so all three get the same administrator-only
    // permission and the same missing-user text; keyChanges lets an alteration replace
    // CodUtilizador itself.
    static const records::RowTable table{.rightsKey = QStringLiteral("Utilizador"),
                                         .table = QStringLiteral("TUtilizador"),
                                         .keyColumn = QStringLiteral("CodUtilizador"),
                                         .missingText = txt::UtilizadorInexistente,
                                         .newKey = records::RowTable::NewKey::Typed,
                                         .writersTakeTurns = true,
                                         .permission = administratorsOnly,
                                         .keyChanges = true};
    return table;
}

// Whether another user holds the code (altering: another than the user of
// `storedCode`).
bool codeTaken(db::Database& db, records::Mode mode, const QString& storedCode, const QString& code)
{
    // On insert any row with the code counts as taken. On alteration the user's own stored row is
    // excluded: altering "7" while keeping "7" gives CodUtilizador = '7' AND CodUtilizador <> '7',
    // which finds nothing.
    QString sql = QStringLiteral("SELECT CodUtilizador FROM TUtilizador WHERE CodUtilizador = ?");
    db::Params params{code};
    if (mode == records::Mode::Alter) {
        sql += QStringLiteral(" AND CodUtilizador <> ?");
        params.emplace_back(storedCode);
    }
    return db.queryOne(sql, params).has_value();
}

// The refusal of a typed code: one that rows naming no user hold ("0"
// typed as "0" or "00"), or one another user holds.
records::Refusal codeRefused(db::Database& db, records::Mode mode, const QString& storedCode, const QString& code)
{
    // The reserved check uses the normalised code, so "00" and "0" are both compared as "0", and
    // it runs before the taken check, so its own text is the one reported.
    if (records::isNoneOf(records::NamedTable::user(), db::Value(UserRecord::normaliseCode(code))))
        return {txt::CodigoReservadoOsRegistosSemUtilizador, UserField::Codigo};
    if (codeTaken(db, mode, storedCode, code))
        return {txt::CodigoJaExistenteNaoEPermitido, UserField::Codigo};
    return {};
}

void writeRights(db::Database& db, const QString& code, const std::vector<RightsGridRow>& grid)
{
    // Walks the rights rows the user already has, not the grid: a grid row whose key he has no row
    // for is ignored, and a key missing from the grid is written with RightsRow's defaults.
    const auto keys = db.query(QStringLiteral("SELECT Menu FROM TAcessos WHERE CodUtilizador = ?"), {code});
    for (const db::Row& k : keys) {
        const QString key = k.text(u"Menu");
        rights::RightsRow marks;
        for (const RightsGridRow& g : grid)
            if (text::equals(g.key, key)) {
                marks = g.rights;
                break;
            }
        db.exec(QStringLiteral("UPDATE TAcessos SET Consultar = ?, Alterar = ?, Inserir = ?, Eliminar = ? "
                               "WHERE CodUtilizador = ? AND Menu = ?"),
                {flag(marks.consultar), flag(marks.alterar), flag(marks.inserir), flag(marks.eliminar), code, key});
    }
}

} // namespace

// --- User list -----------------------------------------------------------------

const lists::Columns& UserList::table()
{
    using lists::Cell;
    // The key and the code column both order by length and then by text, so "9" comes before "10"
    // rather than after "1".
    static const lists::Columns t{
        .from = QStringLiteral("TUtilizador"),
        .key = kCodeOrder,
        .columns = {{.select = QStringLiteral("CodUtilizador")},
                    {.caption = txt::Codigo_10403, .width = 40, .select = QStringLiteral("CodUtilizador"),
                     .order = kCodeOrder},
                    {.caption = txt::Nome, .width = 267, .select = QStringLiteral("Nome"),
                     .order = {QStringLiteral("Nome")}}},
        .fields = {{txt::Codigo_10403, QStringLiteral("CodUtilizador"), {}}, {txt::Nome, QStringLiteral("Nome"), {}}},
        .sortColumn = -1, // none bold: by code
    };
    return t;
}

// --- User record ---------------------------------------------------------------

std::optional<UserData> UserRecord::load(db::Database& db, const QString& code)
{
    // SELECT * reads every column, but show fills only the columns listed in userColumns, so Senha
    // never reaches UserData; the code must match exactly as given.
    const auto row = db.queryOne(QStringLiteral("SELECT * FROM TUtilizador WHERE CodUtilizador = ?"), {code});
    if (!row)
        return std::nullopt;
    UserData u;
    userColumns().show(*row, u);
    return u;
}

bool UserRecord::isBuiltIn(const UserData& user)
{
    return user.code == kBuiltInCode && user.name == kBuiltInName && user.level == 5;
}

std::vector<RightsGridRow> UserRecord::rightsOf(db::Database& db, const QString& code)
{
    return readGrid(db, QStringLiteral("SELECT * FROM TAcessos WHERE CodUtilizador = ? ORDER BY Menu"), {code}, true);
}

std::vector<RightsGridRow> UserRecord::keysForNewUser(db::Database& db)
{
    // MIN(Menu) with GROUP BY gives one row per distinct key held by any user; a key that no user
    // holds yet is not offered.
    return readGrid(db, QStringLiteral("SELECT MIN(Menu) AS Menu FROM TAcessos GROUP BY Menu ORDER BY MIN(Menu)"), {},
                    false);
}

void UserRecord::applyProfile(std::vector<RightsGridRow>& grid, int level)
{
    // Levels 4 and 5 both give all four rights, and level 2 gives consult and alter only; a level
    // of 0 or below clears every mark because each comparison fails.
    const int n = level >= 4 ? 4 : level;
    for (RightsGridRow& row : grid) {
        row.rights.consultar = n >= 1;
        row.rights.alterar = n >= 2;
        row.rights.inserir = n >= 3;
        row.rights.eliminar = n >= 4;
    }
}

QStringList UserRecord::profileCaptions(int languageOffset)
{
    QStringList out;
    for (int id : kProfileTexts)
        out << texto(id, languageOffset);
    return out;
}

QString UserRecord::normaliseCode(const QString& typed)
{
    // A whole number keeps its integer value: " 007 " gives "7". Text that is not a number, such
    // as "7a", comes back trimmed as typed.
    const QString digits = typed.trimmed();
    if (digits.isEmpty())
        return {};
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok ? QString::number(n) : digits;
}

records::Refusal UserRecord::validate(db::Database& db, Mode mode, const QString& storedCode, const UserData& user,
                                      const QString& password, const QString& confirmation)
{
    // The confirmation is compared first, so mismatched passwords are reported even when other
    // fields are also empty.
    if (password != confirmation)
        return {txt::SenhaErrada, UserField::Senha};
    // Only an alteration may leave both boxes empty. The stored password is then kept, because
    // write adds Senha only for a non-empty password.
    const bool keepsPassword = mode == Mode::Alter && password.isEmpty();
    if (user.code.isEmpty() || user.name.trimmed().isEmpty() || (password.isEmpty() && !keepsPassword)
        || user.level < 1 || user.level > 5)
        return {txt::CodigoNomeSenhaContraSenhaE, UserField::Codigo};
    // The database is queried only after the checks that need no query; write repeats this check
    // under the users' turn.
    if (const records::Refusal r = codeRefused(db, mode, storedCode, user.code))
        return r;
    return {};
}

records::Result UserRecord::write(Session& session, Mode mode, const QString& storedCode, const UserData& input,
                                  const QString& password, const std::vector<RightsGridRow>& grid)
{
    const bool altering = mode == Mode::Alter;
    // A mutable copy, because the check may put back fields of the built-in administrator. The
    // column lambda, the after step and the result all read this copy by reference.
    UserData user = input;
    const records::Result result = records::writeRow(
        session, userTable(), altering ? Mode::Alter : Mode::Insert, altering ? storedCode : user.code,
        [&] {
            db::Columns columns = userColumns().values(user);
            if (!altering) // the writer puts the new row's code first
                std::erase_if(columns, [](const auto& c) { return c.first == QLatin1String("CodUtilizador"); });
            // An empty password adds no Senha column, so the stored hash stays. Only
            // password::hash of the text is written, never the text itself.
            if (!password.isEmpty())
                columns.emplace_back(QStringLiteral("Senha"), password::hash(password));
            return columns;
        },
        {.check =
             [&](db::Database& db) {
                 // Under the users' turn: another workstation may have taken
                 // the code since the window checked it.
                 if (const records::Refusal r = codeRefused(db, mode, storedCode, user.code))
                     return r;
                 // The built-in administrator keeps its code, name, profile
                 // and the two options that go with them.
                 if (const auto stored = altering ? load(db, storedCode) : std::nullopt; stored && isBuiltIn(*stored)) {
                     // Active, language and the online flag still take the edited values.
                     user.code = stored->code;
                     user.name = stored->name;
                     user.level = stored->level;
                     user.geraMovBancario = stored->geraMovBancario;
                     user.lmMais = stored->lmMais;
                 }
                 return records::Refusal();
             },
         .after =
             [&](db::Database& db, const db::Value&) {
                 // An alteration's rights followed a new code with the row
                 // (core/Ownership.h).
                 if (!altering) {
                     // Rights rows left behind under this code belong to nobody.
                     records::removeOwnedRows(db, userTable().table, user.code);
                     // A new user gets one rights row per option of TOpcao, with every mark 0. The
                     // keys therefore come from TOpcao, and writeRights then copies the grid's
                     // marks onto those rows.
                     const auto keys = db.query(QStringLiteral("SELECT Opcao FROM TOpcao ORDER BY Opcao"));
                     for (const db::Row& k : keys)
                         db.exec(QStringLiteral("INSERT INTO TAcessos (CodUtilizador, Menu, Consultar, Alterar, "
                                                "Inserir, Eliminar) VALUES (?, ?, 0, 0, 0, 0)"),
                                 {user.code, k.text(u"Opcao")});
                 }
                 // Runs in both modes under the final code, so an alteration also writes the
                 // grid's marks.
                 writeRights(db, user.code, grid);
             }});
    // When the logged-in user edits his own row, the session takes his new code and name, so it
    // keeps naming the same row after a code change.
    if (result.isDone() && altering && session.userCode == storedCode) {
        session.userCode = user.code;
        session.userName = user.name;
    }
    // Rebuilt with user.code, which differs from the typed code when the built-in administrator's
    // stored code was put back.
    return result.isDone() ? records::Result::done(user.code) : result;
}

records::Refusal UserRecord::checkRemoval(db::Database& db, const QString& code)
{
    // A code with no row passes this check.
    if (const auto user = load(db, code); user && isBuiltIn(*user))
        return records::Refusal(txt::OUtilizadorQuelbarNaoPodeSer);
    // The tasks and condominiums that name the user lose his name with
    // his deletion (core/Relations.h).
    return {};
}

records::Result UserRecord::remove(Session& session, const QString& code)
{
    // His rights go with him (core/Ownership.h).
    const records::Result result =
        records::removeRow(session, userTable(), code, {.check = [&](db::Database& db) { return checkRemoval(db, code); }});
    // Unlike write, a done result carries no code.
    return result.isDone() ? records::Result::done() : result;
}

// --- Rights window -------------------------------------------------------------

QStringList AccessRights::userNames(db::Database& db)
{
    QStringList names;
    db.forEach(QStringLiteral("SELECT Nome FROM TUtilizador ORDER BY Nome"), {}, [&names](const db::Row& r) {
        names << r.text(u"Nome");
        return true;
    });
    return names;
}

std::optional<QString> AccessRights::codeOfName(db::Database& db, const QString& name)
{
    // Names may repeat. Ordering by length and then code picks the smallest numeric code among the
    // users who share a name, for example "2" before "10".
    const auto row = db.queryOne(
        QStringLiteral("SELECT CodUtilizador FROM TUtilizador WHERE Nome = ? ORDER BY ") + kCodeOrder.join(QStringLiteral(", ")),
        {name});
    if (!row)
        return std::nullopt;
    return row->text(u"CodUtilizador");
}

records::Refusal AccessRights::save(Session& session, const QString& code, const std::vector<RightsGridRow>& rows)
{
    // Written while the user's row is held: a user deleted meanwhile is
    // refused with its "does not exist" warning, nothing written.
    const records::Result result =
        records::writeUnder(session, userTable(), rights::Right::Alterar, code, {.after = [&](db::Database& db, const db::Value&) {
                                // Updates existing rows only; a key the user has no row for
                                // matches nothing and is passed over without notice.
                                for (const RightsGridRow& r : rows)
                                    db.exec(QStringLiteral("UPDATE TAcessos SET Consultar = ?, Alterar = ?, Inserir = ?, "
                                                           "Eliminar = ? WHERE CodUtilizador = ? AND Menu = ?"),
                                            {flag(r.rights.consultar), flag(r.rights.alterar), flag(r.rights.inserir),
                                             flag(r.rights.eliminar), code, r.key});
                            }});
    // The refusal is handed back as it came, carrying either the missing-user text or the
    // permission text.
    return result.isDone() ? records::Refusal() : result.refusal;
}

} // namespace lumiro::shell
