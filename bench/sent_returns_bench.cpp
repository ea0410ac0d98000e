// Reading the relay's listing of sent VAT returns (vieTaulukkoon's reading):
// listings of 1,000 and 10,000 returns, each read whole as JSON into the
// rows of the grid of sent returns, against a raw parse of the same JSON by
// Qt's own reader in the same run. Prints the times, the growth between the
// sizes (linear is 10; the aim is at most 11) and the ratio to the raw parse
// (the aim is at most 3). Each time is the median of its runs: nine of the
// large listing, ten small ones beside each large one. The small mode reads
// 100 and 300 returns, three large runs.

#include "bench_mode.h"
#include "bench_timing.h"
#include "filings/vat/apitamopki.h"
#include "runtime/json_reader.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <chrono>
#include <cstdio>
#include <vector>

using kx::bench::median;
using kx::bench::msSince;

namespace {

QString listing(int count) {
    QString text = QStringLiteral("[");
    for (int i = 0; i < count; ++i) {
        if (i) text += u',';
        const int month = i % 12 + 1;
        text +=
            QStringLiteral(R"({"company_id":"7654321-0","report_name":"VSRALVKV","period":"%1-%2",)"
                           R"("period_length":"K","send_timestamp":"%1-%2-12 09:05:07",)"
                           R"("contents":"000:VSRALVKV\r\n198:12062024090507\r\n010:7654321-0\r\n)"
                           R"(050:K\r\n052:%3\r\n053:%1\r\n301:%4,00\r\n308:%4,00\r\n%5999:1",)"
                           R"("tamoresult":"Vastaanotettu {%6} [ok]"})")
                .arg(2000 + i / 12)
                .arg(month, 2, 10, QChar(u'0'))
                .arg(month)
                .arg(100 + i)
                .arg(i % 7 == 0 ? QStringLiteral("333:1\\r\\n") : QString())
                .arg(i);
    }
    return text + u']';
}

struct Times {
    double ours = 0;
    double raw = 0;
    double reader = 0;  // the runtime's JSON reader alone
};

struct Sample {
    int count;
    QString text;
    std::vector<double> ours, raw, reader;
};

void sample(Sample& s) {
    auto start = std::chrono::steady_clock::now();
    const QList<kx::filings::vat::SentReturn> rows = kx::filings::vat::readSentReturns(s.text);
    s.ours.push_back(msSince(start));
    if (rows.size() != s.count)
        kx::bench::fail("read %lld rows of %d", qlonglong(rows.size()), s.count);
    start = std::chrono::steady_clock::now();
    const QJsonDocument doc = QJsonDocument::fromJson(s.text.toUtf8());
    s.raw.push_back(msSince(start));
    if (doc.array().size() != s.count) kx::bench::fail("raw parse failed");
    start = std::chrono::steady_clock::now();
    const kx::runtime::JsonValue json = kx::runtime::ParseJson(s.text);
    s.reader.push_back(msSince(start));
    if (!json.isCollection()) kx::bench::fail("reader failed");
}

// Both sizes are measured in turn within each run, so that a busy or idle
// spell of the machine falls on both of them and not on one size's runs only.
std::pair<Times, Times> measure(int smallCount, int largeCount) {
    Sample small{smallCount, listing(smallCount), {}, {}, {}};
    Sample large{largeCount, listing(largeCount), {}, {}, {}};
    const int runs = kx::bench::sized(9, 3);
    for (int run = 0; run < runs; ++run) {
        // Ten small readings for each large one: the same amount of work.
        for (int k = 0; k < largeCount / smallCount; ++k) sample(small);
        sample(large);
    }
    auto times = [](const Sample& s) {
        return Times{median(s.ours), median(s.raw), median(s.reader)};
    };
    return {times(small), times(large)};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int smallCount = kx::bench::sized(1000, 100);
    const int largeCount = kx::bench::sized(10000, 300);
    const auto [small, large] = measure(smallCount, largeCount);
    std::printf("sent returns %d: %.1f ms (raw parse %.1f ms, %.2fx)\n", smallCount, small.ours,
                small.raw, small.ours / small.raw);
    std::printf("sent returns %d: %.1f ms (raw parse %.1f ms, %.2fx)\n", largeCount, large.ours,
                large.raw, large.ours / large.raw);
    std::printf("of which the runtime's JSON reader: %.1f ms and %.1f ms\n", small.reader,
                large.reader);
    std::printf("growth %d/%d: %.2fx (aim <= %gx); ratio to raw parse %.2fx (aim <= 3x)\n",
                largeCount, smallCount, large.ours / small.ours, 1.1 * largeCount / smallCount,
                large.ours / large.raw);
    return 0;
}
