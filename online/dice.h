#pragma once
// The dice of a table: every machine's SHA-256 hash chain, and the faces that all machines'
// reveals give together (docs/online-protocol.md, "Dice: commit and reveal"). A machine commits
// the chain's last link before the first throw and reveals the links backwards, one per throw.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/services.h"
#include "online/protocol.h"

namespace velkaro::online {

Hash Sha256(std::span<const std::uint8_t> bytes);

class HashChain {
public:
    // A chain from a fresh 32-byte secret of the system's secure random source.
    static HashChain Generate(int length = kMaxChainLength);
    // A chain from a given secret (tests).
    HashChain(const Hash& secret, int length);

    int Length() const { return static_cast<int>(links_.size()) - 1; }
    const Hash& Anchor() const { return links_.back(); }
    // The link revealed for throw n, 1..Length(): link Length() - n.
    const Hash& RevealFor(int n) const;
    // The link `steps` (1..) before `link` in this chain: what its owner reveals `steps` throws
    // after it revealed `link`; nothing when `link` is not one of this chain's or the chain is too short.
    std::optional<Hash> LinkBefore(const Hash& link, int steps) const;

private:
    std::vector<Hash> links_;  // links_[0] is the secret
};

// Whether `link` hashes to `previous` in 1..maxSteps applications of SHA-256 (a machine that was
// away for some throws skips their links). Returns the number of steps, or 0 when it does not.
int StepsToLink(const Hash& link, const Hash& previous, int maxSteps);

// The faces of throw n from the reveals, in the order of the machines' first seats: `count`
// faces 1..6, each equally likely (rejection sampling over bytes below 252).
std::vector<int> FacesFrom(int n, std::span<const Hash> reveals, int count);

// A random source that gives faces set before each throw; the table's Game throws with it.
class RevealedDice final : public RandomSource {
public:
    void Set(std::vector<int> faces) {
        faces_ = std::move(faces);
        next_ = 0;
    }
    void Seed(std::uint32_t) override {}
    int Face() override;

private:
    std::vector<int> faces_;
    std::size_t next_ = 0;
};

}  // namespace velkaro::online
