/*
 * Validates the transfer window and writes the transfer. check runs the window's checks in a fixed
 * order and reports the first refusal. When all of them pass, it reports whether both sides are
 * one account, so the caller can ask with sameAccountQuestion. write re-reads the same boxes with
 * the same readers and valorBox, relying on check having passed. It then holds the keys and
 * inserts the two opposite movements in one transaction.
 */
#include "Transfer.h"

#include "banking/Ledger.h"
#include "core/Dates.h"
#include "core/HeldRows.h"
#include "core/Relations.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/Validators.h"

namespace lumiro::banking {

const validators::AmountBox& Transfer::valorBox()
{
    // Built once on first call and shared by check and write, so both read the amount the same
    // way.
    static const validators::AmountBox box{.maxLength = 13, .wholeDigits = 10, .decimals = 2, .pointIsComma = true,
                                           .refusal = txt::PorFavorInsiraUmValorValido};
    return box;
}

TransferCheck Transfer::check(const TransferForm& f)
{
    TransferCheck c;
    if (!f.origem)
        c.refusal = txt::PorFavorInsiraAContaDe_11747;
    else if (!f.destino)
        c.refusal = txt::PorFavorInsiraAContaDe_11746;
    else if (const Reading<QDate> mov = dates::readBox(f.dtMov); !mov || !mov.value().isValid())
        c.refusal = txt::PorFavorInsiraADataDo;
    else if (!dates::readBox(f.dtValor))
        c.refusal = txt::PorFavorInsiraUmaDataValida_11756;
    else if (const Reading<Money> valor = validators::readAmount(f.valor, valorBox());
             !valor || f.valor.trimmed().isEmpty())
        c.refusal = txt::PorFavorInsiraUmValorValido;
    else if (valor.value() <= Money())
        c.refusal = txt::PorFavorInsiraUmValorMaior;
    else
        c.sameAccount = *f.origem == *f.destino;
    return c;
}

QString Transfer::sameAccountQuestion(int offset)
{
    return texto(txt::AContaDeOrigemEA, offset) + QLatin1Char('\n') + texto(txt::DesejaContinuar_10707, offset);
}

records::Refusal Transfer::write(Session& session, const TransferForm& f)
{
    // The menu lets any right on the movements through; writing needs the
    // insert right.
    if (session.userLevel != rights::kAdministratorLevel)
        if (const records::Refusal r = rights::refusalWithout(session, rightsKey(), rights::Right::Inserir))
            return r;
    db::Database& db = session.db();
    const QDate mov = dates::readBox(f.dtMov).value();
    const QDate valorDia = dates::readBox(f.dtValor).value();
    const Money valor = validators::readAmount(f.valor, valorBox()).value();
    QString descricao = f.descricao;
    // Apostrophes are stored as the acute accent U+00B4.
    descricao.replace(QLatin1Char('\''), QStringLiteral("\u00B4"));
    const db::Value rubrica = f.rubrica ? db::Value(*f.rubrica) : db::Value();
    const QString sql = QStringLiteral("INSERT INTO contas.TMovimentos "
                                       "(DataMov, DataValor, Valor, nidRubrica, nidConta, Descricao, Aplicacao) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)");
    db::Transaction tx(db);
    // The heading and both accounts held for their key, the accounts in code
    // order: one deleted since the window listed it is refused, and its
    // deletion waits for the transfer.
    const QString movements = QStringLiteral("contas.TMovimentos");
    const QString writer = QStringLiteral("banking::Transfer::write");
    // The heading is held first, then both accounts; any one found gone returns its refusal before
    // either insert.
    if (const records::FirstAnswer gone =
            records::holdNamedKeys(db, movements, QStringLiteral("nidRubrica"), {rubrica}, writer);
        gone.gone)
        return gone.refusal;
    if (const records::FirstAnswer gone =
            records::holdNamedKeys(db, movements, QStringLiteral("nidConta"), {*f.origem, *f.destino}, writer);
        gone.gone)
        return gone.refusal;
    // The origin gets the negative amount and the destination the positive one, so 12,50 gives
    // -12.50 and +12.50 and the pair sums to zero.
    db.exec(sql, {mov, valorDia, -valor, rubrica, *f.origem, descricao, origem::Manual});
    db.exec(sql, {mov, valorDia, valor, rubrica, *f.destino, descricao, origem::Manual});
    tx.commit();
    return {};
}

} // namespace lumiro::banking
