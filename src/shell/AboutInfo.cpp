/*
 * Gathers what the about window shows and holds the fixed text of two help windows. About::read
 * builds an AboutInfo from the program version, the main database's location and size, and the
 * company name when the session is open. Location and size each depend on the install's backend.
 * For Postgres they are the server address and the size the server reports; otherwise they are the
 * main database file's absolute path and its length. The help functions only return literal lines.
 */
#include "AboutInfo.h"

#include "core/Formats.h"
#include "core/InstallSettings.h"
#include "shell/MainWindowLogic.h"

#include <QFileInfo>

namespace lumiro::shell {

// Location and size are filled even with the session closed, as location needs only the install
// settings. Size then comes from the file, or stays empty for Postgres. Only the company name
// needs an open session.
AboutInfo About::read(Session& session)
{
    AboutInfo info;
    // The "v." prefix is added here to the bare program version.
    info.version = QStringLiteral("v.") + programVersion();
    info.location = databaseLocation(session);
    info.size = databaseSize(session);
    if (session.isOpen())
        info.company = MainWindowLogic::companyName(session.db());
    return info;
}

// Postgres gives host:port/database from the install's server settings; for example, host srv,
// port 5432 and database lumiro give srv:5432/lumiro. Any other backend gives the main database
// path made absolute, with a relative path resolved against the current directory.
QString About::databaseLocation(const Session& session)
{
    const InstallSettings& s = session.install;
    if (s.backend == db::Backend::Postgres)
        return QStringLiteral("%1:%2/%3").arg(s.server.host).arg(s.server.port).arg(s.server.database);
    return QFileInfo(s.mainDatabasePath()).absoluteFilePath();
}

// For Postgres the size needs an open connection and comes from pg_database_size of the current
// database; for a file it is the file's length. Either way the number goes through tamanhoTexto.
QString About::databaseSize(Session& session)
{
    if (session.install.backend == db::Backend::Postgres) {
        // A closed session gives an empty size rather than a query on no connection.
        if (!session.isOpen())
            return QString();
        return formats::tamanhoTexto(
            session.db().scalar(QStringLiteral("SELECT pg_database_size(current_database())")).toInt());
    }
    const QFileInfo file(session.install.mainDatabasePath());
    // A missing file gives an empty string, not a zero size.
    if (!file.exists())
        return QString();
    return formats::tamanhoTexto(file.size());
}

// Help text of the occurrences module, in display order. New paragraphs start with five spaces,
// while a sentence carried onto the next entry continues with no leading blanks.
QStringList helpLinesOcorrencias()
{
    return {
        QStringLiteral("     OCORRÊNCIAS - Gestão de ocorrências"),
        QString(),
        QStringLiteral("     Permite fazer a manutenção de ocorrências de um determinado condomínio."),
        QString(),
        QStringLiteral("     O módulo OCORRÊNCIAS funciona como um complemento do programa de gestão de condomínios"),
        QStringLiteral("Lumiro."),
        QString(),
        QStringLiteral("     Partilhando com ele a informação relativa a condomínios, condóminos, contactos e Terceiros."),
        QString(),
        QStringLiteral("     Permite o registo, manutenção e listagem das várias ocorrências relacionadas com a administração"),
        QStringLiteral("dos condóminos, como por exemplo as avarias ou os pedidos de intervenção efectuadas pelos condóminos "),
        QStringLiteral("ou outro contacto."),
        QString(),
        QStringLiteral("     Os utilizadores e os tipos de acesso são os do programa de gestão de condomínios Lumiro."),
        QString(),
        QString(),
        QStringLiteral("     1 - MANUTENÇÃO"),
        QString(),
        QString(),
        QStringLiteral("     A data e hora de registo da ocorrência, o número sequencial e a pessoa que faz o registo são"),
        QStringLiteral("inseridos pelo programa e não podem ser alterados nesta opção."),
        QString(),
        QStringLiteral("     Depois de seleccionar o condomínio, é pedido o contacto."),
        QStringLiteral("     O contacto pode ser um condómino ou outro, seleccionando o nome aparecerá automáticamente o "),
        QStringLiteral("número de telefone deste."),
        QStringLiteral("     Ao seleccionar a ocorrência, caso não exista o tipo de ocorrência pretendido poderá inserir"),
        QStringLiteral("bastando para isso pressionar Registos, para inserção e manutenção de tipos de ocorrências."),
        QString(),
        QStringLiteral("     é possível ainda fazer uma descrição permenorizada da ocorrência no campo Descrição."),
        QString(),
        QStringLiteral("     Caso já tenha participado, deve seleccionar o terceiro e inserir a data e a"),
        QStringLiteral("hora da participação."),
        QString(),
        QStringLiteral("     Caso o terceiro já tenha enviado um técnico, deve também escrever o nome do técnico e a "),
        QStringLiteral("data e hora em que iniciou a intervenção."),
        QString(),
        QStringLiteral("     Depois de confirmar a gravação da ocorrência, é atribuído um número à ocorrência."),
        QString(),
        QStringLiteral("     É possível sempre imprimir a respectiva ficha da ocorrência."),
        QString(),
        QStringLiteral("     O administrador de sistema tem sempre a possibilidade de alterar a data de registo da ocorrência,"),
        QStringLiteral("quando a ocorrência está em modo de consulta."),
        QString(),
        QString(),
        QString(),
        QStringLiteral("     2 - CONSULTA / LISTAGEM"),
        QString(),
        QString(),
        QStringLiteral("     Permite listar para o écran ou impressora um conjunto de ocorrências, de acordo com o critério de"),
        QStringLiteral("selecção introduzido condomínio, terceiro, tipo de ocorrência, estado de ocorrência e critério de datas."),
        QString(),
        QStringLiteral("     A listagem Detalhada mostra a ficha da ocorrência e a Resumida mostra uma ocorrência por linha."),
        QString(),
    };
}

// Help text of the bank accounts module. Continuation lines keep their paragraph's indent, and
// option headings and list items are indented further. Unlike helpLinesOcorrencias, it ends on its
// last text line with no trailing empty line.
QStringList helpLinesContas()
{
    return {
        QStringLiteral("     MIRTAL - Gestão de contas bancárias"),
        QString(),
        QStringLiteral("     Este programa destina-se à gestão de contas bancárias associadas ou não aos condomínios."),
        QString(),
        QStringLiteral("     A sua integração com o Lumiro verifica-se pela partilha das contas bancárias e pelo lançamento automático "),
        QStringLiteral("     (opcional) das despesas pagas a débito na conta bancária do condomínio."),
        QString(),
        QStringLiteral("     O módulo Mirtal aparece no Lumiro como um novo menu, imediatamente a seguir às Ocorrências, com as "),
        QStringLiteral("     seguintes opções:"),
        QString(),
        QStringLiteral("         MOVIMENTOS"),
        QStringLiteral("         Permite lançar, alterar ou eliminar  movimentos nas várias contas."),
        QStringLiteral("         Cada movimento tem associada a seguinte informação: data do movimento, data valor (em que é contabilizado "),
        QStringLiteral("         pelo banco), valor, Descricao e rubrica associada (da tabela de rubricas)."),
        QStringLiteral("         Nesta opção é possível listar os movimentos por conta bancária, intervalo de datas e/ou rubrica."),
        QString(),
        QStringLiteral("         CONFERIR"),
        QStringLiteral("         Conferir um movimento é preencher o campo Data Valor de acordo com o extracto recebido do Banco."),
        QStringLiteral("         Neste écran apenas são visíveis os movimentos não conferidos de cada Conta."),
        QString(),
        QStringLiteral("         EXTRATO"),
        QStringLiteral("         Permite listar os movimento duma conta num determinado intervalo de datas, com indicação do saldo"),
        QStringLiteral("         inicial."),
        QString(),
        QStringLiteral("     A utilização deste módulo pressupõe o preenchimento da tabela Contas no Menu Ficheiro."),
        QString(),
        QStringLiteral("     Para efectuar a ligação com o lançamento de despesas é necessário associar pelo menos uma conta bancária"),
        QStringLiteral("     a cada condomínio, o que é feito na Ficha do Condomínio."),
        QString(),
        QStringLiteral("     Nesse caso, quando é feito o pagamento de uma despesa por cheque ou transferência (ver PARAMETROS)"),
        QStringLiteral("     esse valor é lançado a débito na respectiva Conta Bancária em que a Descricao do movimento corresponde "),
        QStringLiteral("     ao tipo de pagamento (C ou T), nº do cheque, nº do lançamento, nome do terceiro."),
        QString(),
        QStringLiteral("     Um movimento gerado automaticamente pelo lançamento de despesas não pode ser alterado na opção "),
        QStringLiteral("     Movimentos:"),
        QStringLiteral("     apenas é possível alterar a Data valor ou eliminar esse movimento."),
        QString(),
        QStringLiteral("     Nos Parâmetros (Menu Utilitários - Gestão) aparece um novo separador com as seguintes opções:"),
        QString(),
        QStringLiteral("     Lançar automaticamente as despesas na conta bancária."),
        QStringLiteral("     Se seleccionado (opção por defeito), faz o lançamento na Conta Bancária do pagamento."),
        QString(),
        QStringLiteral("     Actualizar movimentos não conferidos quando as despesas são alteradas/eliminadas."),
        QStringLiteral("     Se seleccionado (opção por defeito), sempre que uma despesa paga seja alterada/eliminada no Lumiro é"),
        QStringLiteral("     reflectivo no respectivo Movimento Bancário, desde que não esteja conferido (com a data valor preenchida)."),
        QStringLiteral("     Se o Movimento já estiver conferido não sofre qualquer alteração."),
        QString(),
        QStringLiteral("     Permitir alterar/eliminar despesas quando os movimentos já estão conferidos."),
        QStringLiteral("     Por defeito não permite alterar/eliminar uma despesa do Lumiro, quando o respectivo Movimento Bancário já"),
        QStringLiteral("     está conferido. Nesse caso, se pretender alterar/eliminar a despesa terá de retirar a Data Valor ou Eliminar"),
        QStringLiteral("     previamente o Movimento Bancário."),
        QString(),
        QString(),
        QStringLiteral("     Listagem de contas bancárias"),
        QString(),
        QStringLiteral("     A listagem de contas bancárias permite listar as contas bancárias com seus saldos actual e conferido. "),
        QString(),
        QStringLiteral("     Somente as contas bancárias COM MOVIMENTOS serão visualizadas. "),
        QString(),
        QStringLiteral("     É possível aplicarem-se vários critérios à impressão da listagem de contas bancárias:"),
        QString(),
        QStringLiteral("        -   Excluir ou não os condomínios inactivos."),
        QStringLiteral("        -   Ordenar por banco ou por condomínio."),
        QStringLiteral("        -   Filtrar por tipos de conta: à ordem, a prazo, poupança condomínio ou de uso geral."),
        QStringLiteral("        -   Filtrar por gestor associado ao condomínio."),
    };
}

} // namespace lumiro::shell
