/*
 * Hands the source's text to each live copy whose text differs; without a source the copies keep
 * theirs.
 */
#include "content/WallNumber.h"


namespace Harrowmere::Content {

void WallNumber::LateUpdate() {
    const engine::TextMesh* text = source.Get();
    if (!text) return;
    for (const engine::Handle<engine::TextMesh>& h : copies)
        if (engine::TextMesh* copy = h.Get(); copy && copy->text() != text->text()) copy->SetText(text->text());
}

}  // namespace Harrowmere::Content
