#pragma once

#include "banking/Ledger.h"
#include "banking/Postings.h"
#include "core/Session.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

// The generation dialog of the posting window ("FrmLancamento"): the marked
// documents become bank movements of one account, one movement for them all
// or one per document, in one transaction.
namespace lumiro::banking {

enum class PostingMode {
    Unico,                   // "Apenas um movimento com data de": one movement, typed description
    IndividualDataDocumento, // "Individual com a data do movimento": each dated with its document
    IndividualData,          // "Individual com data de": each dated with the typed day
};

struct PostingRequest {
    PostingMode modo = PostingMode::IndividualData;
    std::int64_t conta = 0;        // 0: none chosen
    bool descricaoAutomatica = true;
    QString descricao;             // the typed description (at most 50 characters)
    QDate dataUnico;               // "Apenas um movimento com data de"; invalid when not a date
    QDate dataIndividual;          // "Individual com data de"; invalid when not a date
};

class PostingGeneration {
public:
    // The checks of "Gerar movimento", in order: an account (11742), a typed
    // description when it is not automatic (11759), the date of the single
    // movement (11764), the date of "Individual com data de" (11757). 0
    // when they pass.
    static int check(const PostingRequest& request);

    // Writes the movements of the marked documents in one transaction and
    // links each document to its movement; a document linked meanwhile, or
    // deleted since the list was read, is left out (the single movement
    // does not count it; its individual movement is not written), and a
    // single movement left without documents is not kept. The documents
    // are held first, so that a deletion waits for the generation or the
    // generation finds the document gone. The outcome names the failure
    // ("Ocorreu um erro ao gerar movimentos. - <n> - <description>"),
    // nothing written then; an account deleted since it was chosen is
    // "Conta inexistente!", nothing written; on success it carries
    // "Inserção de movimentos efectuada com sucesso.". The window opens with any right on the postings; writing
    // them needs the insert right (an administrator always may): refused
    // first, nothing written, otherwise.
    static Outcome gera(Session& session, const PostingRequest& request, const std::vector<PostingRow>& marcados);
};

} // namespace lumiro::banking
