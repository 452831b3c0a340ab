/*
 * Builds the hash chains, checks a revealed link against an earlier one, and derives dice faces
 * from the reveals. Each link is the SHA-256 of the one before, so revealing them from the end
 * backwards lets others check a link without learning the next. FacesFrom is deterministic:
 * machines with the same throw number and the same reveals in the same order get the same faces.
 */
#include "online/dice.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include "game/checked_array.h"

namespace velkaro::online {
namespace {

// Most significant byte first, whatever the machine's byte order, so that the hashes agree between
// machines: 258 is appended as 0, 0, 1, 2.
void Append(QByteArray& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.append(static_cast<char>((value >> shift) & 0xff));
}

Hash ToHash(const QByteArray& digest) {
    Hash hash{};
    VELKARO_CHECK(digest.size() == 32, "SHA-256 gives 32 bytes");
    std::copy(digest.begin(), digest.end(), hash.begin());
    return hash;
}

Hash Sha256Of(const QByteArray& bytes) { return ToHash(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)); }

QByteArray BytesOf(const Hash& hash) {
    return QByteArray(reinterpret_cast<const char*>(hash.data()), static_cast<qsizetype>(hash.size()));
}

}  // namespace

Hash Sha256(std::span<const std::uint8_t> bytes) {
    return Sha256Of(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
}

HashChain HashChain::Generate(int length) {
    Hash secret{};
    for (std::size_t i = 0; i < secret.size(); i += 4) {
        const std::uint32_t word = QRandomGenerator::system()->generate();
        for (std::size_t k = 0; k < 4; ++k) secret[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    return HashChain(secret, length);
}

HashChain::HashChain(const Hash& secret, int length) {
    VELKARO_CHECK(length >= 1 && length <= kMaxChainLength, "chain length in range");
    links_.reserve(static_cast<std::size_t>(length) + 1);
    links_.push_back(secret);
    for (int i = 0; i < length; ++i) links_.push_back(Sha256Of(BytesOf(links_.back())));
}

const Hash& HashChain::RevealFor(int n) const {
    VELKARO_CHECK(n >= 1 && n <= Length(), "a throw within the chain");
    // In a chain of length 1000, throw 1 reveals link 999, whose hash is the anchor, and throw
    // 1000 reveals link 0, the secret.
    return links_[static_cast<std::size_t>(Length() - n)];
}

std::optional<Hash> HashChain::LinkBefore(const Hash& link, int steps) const {
    if (steps < 1) return std::nullopt;
    // Starting at steps keeps i - steps from falling below 0.
    for (std::size_t i = static_cast<std::size_t>(steps); i < links_.size(); ++i)
        if (links_[i] == link) return links_[i - static_cast<std::size_t>(steps)];
    return std::nullopt;
}

int StepsToLink(const Hash& link, const Hash& previous, int maxSteps) {
    Hash h = link;
    for (int step = 1; step <= maxSteps; ++step) {
        h = Sha256Of(BytesOf(h));
        if (h == previous) return step;
    }
    return 0;
}

std::vector<int> FacesFrom(int n, std::span<const Hash> reveals, int count) {
    QByteArray seedInput("velkaro-dice");
    Append(seedInput, static_cast<std::uint32_t>(n));
    for (const Hash& r : reveals) seedInput.append(BytesOf(r));
    const QByteArray seed = BytesOf(Sha256Of(seedInput));
    std::vector<int> faces;
    // One digest gives at most 32 faces; the block number makes a fresh one when more are needed
    // or bytes were dropped.
    for (std::uint32_t block = 0; static_cast<int>(faces.size()) < count; ++block) {
        QByteArray input = seed;
        Append(input, block);
        for (std::uint8_t b : Sha256Of(input)) {
            if (b >= 252) continue;  // 252 = 6 x 42: the bytes kept spread evenly over six faces
            faces.push_back(b % 6 + 1);
            if (static_cast<int>(faces.size()) == count) break;
        }
    }
    return faces;
}

int RevealedDice::Face() {
    VELKARO_CHECK(next_ < faces_.size(), "a face was revealed for every die thrown");
    return faces_[next_++];
}

}  // namespace velkaro::online
