#include "bench/SearchBench.h"

#include "bench/BenchSession.h"
#include "bench/BenchTiming.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlcipher/sqlite3.h>

#include "session/AdvancedSearch.h"
#include "session/CardFileSession.h"

namespace brevann {

namespace {

// "red -blue" with all words over every card, against a scan that reads
// every body column of the same rows.
void benchAdvancedSearch(CardFileSession& session, sqlite3* raw)
{
    AdvancedSearchRequest request;
    request.words = "red -blue";
    request.groupTitle = "Search results";
    request.rules.allWords = true;
    report(
        "advanced_search", [&] { session.selectAllTab(); },
        [&] {
            if (!session.doAdvancedSearch(request))
                std::fprintf(stderr, "advanced_search: the search failed\n");
        },
        [&] { rawQuery(raw, "SELECT uid, title, cardB, cardT, cardX, created, modified FROM cards"); });
}

}  // namespace

int benchAdvancedSearchFile(const QString& path)
{
    BenchSession bench;
    if (!bench.open(path))
        return 1;
    benchAdvancedSearch(bench.session(), bench.raw());
    return 0;
}

}  // namespace brevann
