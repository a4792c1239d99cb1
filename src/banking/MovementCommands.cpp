/*
 * Decides for each movements-window command whether it goes on, is refused with a text or asks the
 * user first, from the window's state, and carries out deleting all of an account's movements.
 * Alter and delete go through opened: it stops when there is no row, refuses a movement whose
 * origin Movements::openable rejects, and asks only when the row is reconciled. deleteAll checks
 * that the account still exists before handing the work to Ledger::eliminaMovimentosConta.
 * reportOptions copies the window's selection into the report's options.
 */
#include "MovementCommands.h"

#include "banking/Accounts.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::banking {

namespace {

using records::CommandCheck;
using records::Refusal;

// A movement opened to alter or delete it: one of the bank windows', asked
// about when reconciled.
CommandCheck opened(const MovementsState& state, int notOpenable, int reconciled, bool defaultNo, int languageOffset)
{
    // With no row the command stops without any message.
    if (!state.row)
        return CommandCheck::stops();
    if (!Movements::openable(state.origem))
        return CommandCheck::stops(Refusal(notOpenable));
    // An unreconciled movement is opened without a question.
    if (!state.conferido)
        return CommandCheck::proceeds();
    // The delete case passes defaultNo true and the alter case passes false, so only the delete
    // question leans to no.
    return CommandCheck::asks(texto(reconciled, languageOffset), defaultNo);
}

} // namespace

records::CommandCheck MovementCommands::check(MovementCommand command, const MovementsState& state, int languageOffset)
{
    // An account of 0 means none is chosen; Eliminar and Consultar never look at it.
    const bool conta = state.conta != 0;
    switch (command) {
    case MovementCommand::Ver:
        return conta ? CommandCheck::proceeds() : CommandCheck::stops(Refusal::informing(txt::InsiraAContaBancariaQueDeseja));
    case MovementCommand::Inserir:
        return conta ? CommandCheck::proceeds() : CommandCheck::stops(Refusal(txt::PorFavorSeleccioneUmaContaBancaria));
    case MovementCommand::Imprimir:
        return conta ? CommandCheck::proceeds() : CommandCheck::stops(Refusal(txt::SeleccioneUmaConta));
    case MovementCommand::Alterar:
        // Without an account, altering stops silently, whereas viewing, inserting and printing
        // name a refusal.
        if (!conta)
            return CommandCheck::stops();
        return opened(state, txt::NaoEPossivelAlterarOMovimento, txt::MovimentoConferidoPretendeAlterar, false,
                      languageOffset);
    case MovementCommand::Eliminar:
        return opened(state, txt::NaoEPossivelEliminarOMovimento, txt::MovimentoConferidoPretendeEliminar, true,
                      languageOffset);
    case MovementCommand::Consultar:
        if (!state.row)
            return CommandCheck::stops();
        return Movements::openable(state.origem)
                   ? CommandCheck::proceeds()
                   : CommandCheck::stops(Refusal::informing(txt::NaoEPossivelConsultarOMovimento));
    case MovementCommand::EliminarTodos:
        if (!conta)
            return CommandCheck::stops(Refusal::informing(txt::InsiraAContaBancariaParaA));
        // The warning and the "continue?" text are joined by a newline into one question, asked
        // with defaultNo set.
        return CommandCheck::asks(texto(txt::SeleccionouEliminarTodosOsMovimentos, languageOffset) + QLatin1Char('\n')
                                      + texto(txt::DesejaContinuar_10707, languageOffset),
                                  true);
    }
    // Reached only for a value outside the enum's listed commands.
    return CommandCheck::stops();
}

AccountClearing MovementCommands::deleteAll(Session& session, std::int64_t conta)
{
    // An account deleted meanwhile gives a warning and sets accountGone, and nothing is deleted.
    if (!Accounts::exists(session.db(), conta))
        return {{false, session.text(txt::ContaInexistente), MessageKind::Warning}, true};
    // The ledger's outcome is passed on whole, including its refusal when the delete right is
    // missing.
    return {Ledger::eliminaMovimentosConta(session, conta), false};
}

MovementsReportOptions MovementCommands::reportOptions(const MovementsSelection& selection, bool porDataValor,
                                                       const QDate& hoje)
{
    // Only the selection's account, dates and heading are taken, plus the date basis and today's
    // date.
    MovementsReportOptions o;
    o.conta = selection.conta;
    o.desde = selection.desde;
    o.ate = selection.ate;
    o.rubrica = selection.rubrica;
    o.porDataValor = porDataValor;
    o.hoje = hoje;
    return o;
}

} // namespace lumiro::banking
