/*
 * Compares the scene's graphics with what was last written for them and writes a JSON line where
 * they differ. AfterFrame first reports and drops the entries whose graphic is gone, then works
 * out content, alpha and visibility of the living ones and hands changed entries to Write. The map
 * shown_ carries the last written state from one call to the next, so a graphic seen for the first
 * time gets a line even while it is invisible.
 */
#include "UiTraceWriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "TraceWriter.h"
#include "bus/RecordJson.h"
#include "core/Engine.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/Sprite.h"
#include "ui/Text.h"

namespace {

// Climbs from the object to its root, putting each parent's name in front, as in "Canvas/Title
// Panel/Title".
std::string PathOf(const eng::GameObject& object) {
    std::string path = object.GetName();
    for (const eng::Transform* t = object.GetTransform().GetParent(); t; t = t->GetParent()) path = t->GetGameObject().GetName() + "/" + path;
    return path;
}

// The field naming what the element shows, with its value.
std::string ContentOf(const eng::Graphic& graphic) {
    if (const auto* text = dynamic_cast<const eng::Text*>(&graphic)) return "\"text\":" + JsonQuote(text->GetText());
    if (const auto* image = dynamic_cast<const eng::Image*>(&graphic)) {
        const eng::Sprite* sprite = image->sprite.Get();
        return "\"picture\":" + (sprite ? JsonQuote(sprite->GetName()) : std::string("null"));
    }
    return "\"picture\":null";
}

// Three decimals are what an eye can tell apart; finer steps of a fade are not news.
float Rounded(float alpha) { return std::round(alpha * 1000.0f) / 1000.0f; }

}  // namespace

void UiTraceWriter::AfterFrame() {
    if (!out_) return;
    // Elements destroyed since the last frame, in path order so that a run writes the same file.
    std::vector<Shown> gone;
    // The map is keyed by address, and a new graphic may get the address of a destroyed one. Dead
    // entries therefore leave before the living are looked up, or the newcomer would be compared
    // with the old one's state.
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (it->second.graphic) {
            ++it;
            continue;
        }
        gone.push_back(std::move(it->second));
        it = shown_.erase(it);
    }
    std::sort(gone.begin(), gone.end(), [](const Shown& a, const Shown& b) { return a.path < b.path; });
    for (Shown& shown : gone) {
        shown.visible = false;
        Write(shown);
    }
    for (eng::Graphic* graphic : eng::FindAll<eng::Graphic>(true)) {
        const eng::GameObject& object = graphic->GetGameObject();
        // Rounded before it is compared: a step from 0.5001 to 0.5004 stays 0.5 and writes
        // nothing, and 0.0004 becomes 0 and counts as invisible.
        const float alpha = Rounded(graphic->Color().a * eng::CanvasGroup::StateAt(object).alpha);
        const bool visible = object.ActiveInHierarchy() && graphic->IsEnabled() && alpha > 0.0f;
        std::string content = ContentOf(*graphic);
        auto [entry, added] = shown_.try_emplace(graphic);
        Shown& shown = entry->second;
        // The path is not compared, so a renamed or moved element shows its new path with its next
        // other change.
        if (!added && shown.alpha == alpha && shown.visible == visible && shown.content == content) continue;
        shown.graphic = graphic;
        shown.content = std::move(content);
        shown.alpha = alpha;
        shown.visible = visible;
        shown.path = PathOf(object);
        Write(shown);
    }
}

void UiTraceWriter::Write(const Shown& shown) const {
    char alpha[24];
    std::snprintf(alpha, sizeof alpha, "%g", static_cast<double>(shown.alpha));
    // The content is already a whole field, name and quotes included, so it goes in as it is.
    const std::string fields = "\"path\":" + JsonQuote(shown.path) + "," + shown.content + ",\"alpha\":" + alpha +
                               ",\"visible\":" + (shown.visible ? "true" : "false");
    const std::string line = "{\"frame\":" + std::to_string(eng::Time::FrameCount()) + ",\"time\":" + TraceWriter::Seconds(eng::Time::Now()) +
                             "," + fields + "}";
    std::fputs(line.c_str(), out_);
    std::fputc('\n', out_);
}
