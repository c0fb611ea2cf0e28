/*
 * Builds the nine-cell grid that the inventory display tests run on and drives it with a simulated
 * finger. SetUp resets static state, installs the emulated device and registers the soldier and
 * effect templates; a test then fills the record with SetGrid and calls Build, which wires the
 * camera, sounds, cells and holders together. Press, MoveTo and Release feed the pointer and run
 * frames, so the grid reacts between steps. The remaining methods read results back from the
 * record, the scene's objects and the device's vibrations.
 */
#include "game/run/RunState.h"
#include "GridScene.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/ClassState.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "game/combat/Soldier.h"
#include "game/flow/LevelController.h"
#include "game/inventory/Inventory.h"
#include "game/ui/GameUI.h"
#include "kit/feedback/Haptic.h"
#include "kit/level/LevelControllerBase.h"
#include "kit/progress/GameController.h"
#include "kit/progress/SaveLoad.h"
#include "kit/templates/DBEntryMono.h"
#include "kit/templates/DataBase.h"
#include "kit/templates/Effect.h"
#include "kit/templates/EffectSpawner.h"
#include "kit/util/Helpers.h"

namespace grid_test {

namespace {

constexpr int kGround = 8;
constexpr int kSoldierLayer = 9;

std::string SoldierPath(int grade) { return "Soldiers/Soldier_" + std::to_string(grade); }

// Sets the Soldier's component pointers by hand as the parts are added. The capsule is 1.8 high
// and centred at 0.9, so its foot is at the root's origin and a soldier placed at a cell position
// stands on the ground.
void BuildSoldier(GameObject& root, int grade) {
    root.SetLayer(kSoldierLayer);
    root.AddComponent<Oskvane::GameKit::DBEntryMono>();
    auto& body = root.AddComponent<Rigidbody>();
    auto& capsule = root.AddComponent<CapsuleCollider>();
    capsule.SetCenter({0.0f, 0.9f, 0.0f});
    capsule.SetHeight(1.8f);
    capsule.SetRadius(0.3f);
    auto paint = std::make_shared<Material>("Paint");
    // Red rises with the grade, from 0.1 at grade 1 to 0.9 at grade 9, so no two grades share a
    // colour.
    paint->SetColor({0.1f * static_cast<float>(grade), 0.5f, 0.9f, 1.0f});
    auto& mesh = root.AddComponent<MeshRenderer>(PrimitiveType::Box, paint);
    Soldier& s = root.AddComponent<Soldier>();
    s.team = Teams::Player;
    s.rigid = &body;
    s.coll = &capsule;
    s.meshRenderers = {&mesh};
}

void BuildCountedEffect(GameObject& root) { root.AddComponent<Oskvane::GameKit::Effect>().destroyTime = 1.0f; }

}  // namespace

// The order matters: ResetStatics clears the bridge, so the device goes in after it, and
// RegisterTemplates ends with DataBase::Init, so it comes last, when the gray material is
// registered too.
void GridScene::SetUp() {
    ResetStatics();
    engine::android::SetBridge(device);
    Oskvane::GameKit::SaveLoad::Init();
    Oskvane::GameKit::GameController::Init();
    Input::SetScreenSize({1080, 1920});
    LayerMask::SetLayerName(kSoldierLayer, "Soldier");
    LayerMask::SetLayerName(kGridLayer, "Grid");
    gray = std::make_shared<Material>("Gray");
    Resources::Register<Material>("GrayMaterial", gray);
    RegisterTemplates();
}

// The world quits first, while the statics its objects may still use are in place; the reset and
// the data folder follow.
void GridScene::TearDown() {
    world.Quit();
    ResetStatics();
    folder.Forget();
}

// Every static back to a new process's state.
void GridScene::ResetStatics() {
    using namespace Oskvane::GameKit;
    engine::ResetClassState();
    Physics::ResetLayerCollisions();
    Input::Reset();
    engine::android::SetBridge(nullptr);
    // These paths must match what SetUp and RegisterTemplates register, or a template would
    // outlive its test. SetUp also passes through here before it has registered anything.
    for (int grade = 1; grade <= 9; ++grade) Resources::Unregister(SoldierPath(grade));
    for (const char* path : {"Effects/PossibleMergeEffect", "Effects/TestMerge", "GrayMaterial"}) Resources::Unregister(path);
}

void GridScene::RegisterTemplates() {
    for (int grade = 1; grade <= 9; ++grade)
        Resources::RegisterTemplate(SoldierPath(grade), [grade](GameObject& root) { BuildSoldier(root, grade); });
    Resources::RegisterTemplate("Effects/PossibleMergeEffect",
                                [](GameObject& root) { root.AddComponent<Oskvane::GameKit::Effect>(); });
    Resources::RegisterTemplate("Effects/TestMerge", BuildCountedEffect);
    Oskvane::GameKit::DataBase::Init();
}

// Writes every cell, so a short list clears the rest: with two ids, cells 0 and 1 take them and
// the others become empty. Ids past MaxCells are ignored.
void GridScene::SetGrid(const std::vector<std::string>& ids) {
    auto& data = Inventory::Data().data;
    for (int cell = 0; cell < Inventory::MaxCells; ++cell)
        data[cell] = cell < static_cast<int>(ids.size()) ? ids[static_cast<size_t>(cell)] : "";
}

Cell& GridScene::AddCell(GameObject& root, int id) {
    GameObject& go = world.CreateGameObject("Cell_" + std::to_string(id), &root.transform());
    go.SetLayer(kGround);
    go.transform().SetPosition(kCells[static_cast<size_t>(id)]);
    go.AddComponent<MeshRenderer>(PrimitiveType::Quad, tile);
    auto& box = go.AddComponent<BoxCollider>();
    // As wide as the 1.5 spacing of kCells, so neighbouring tiles meet without a gap. The top lies
    // at -0.04 + 0.05 = 0.01, just above the floor's top at 0, so a ray from above meets the tile
    // before the floor.
    box.SetSize({1.5f, 0.1f, 1.5f});
    box.SetCenter({0.0f, -0.04f, 0.0f});
    GameObject& grab = world.CreateGameObject("Grab", &go.transform());
    grab.SetLayer(kGridLayer);
    auto& volume = grab.AddComponent<BoxCollider>();
    // Reaches from the ground to 2.4, over a soldier's full height, but is only 1.0 wide, which
    // leaves 0.5 between the volumes of adjacent cells.
    volume.SetSize({1.0f, 2.4f, 1.0f});
    volume.SetCenter({0.0f, 1.2f, 0.0f});
    Cell& cell = go.AddComponent<Cell>();
    cell.mergeMaterial = merge;
    cell.grabVolume = &volume;
    return cell;
}

void GridScene::Build() {
    tile = std::make_shared<Material>("Tile");
    merge = std::make_shared<Material>("Merge");
    world.Build([&] {
        GameObject& cam = world.CreateGameObject("Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0.0f, 8.5f, -5.5f});
        cam.transform().SetEulerAngles({52.0f, 0.0f, 0.0f});
        camera = &cam.AddComponent<Camera>();
        camera->SetFieldOfView(58.0f);
        world.CreateGameObject("LevelController").AddComponent<LevelController>();

        GameObject& hub = world.CreateGameObject("GameUI");
        sounds = &hub.AddComponent<Oskvane::GameKit::SoundContainer>();
        Oskvane::GameKit::SoundContainer::Sound click;
        click.id = "click";
        click.clips = {AudioClip::CreateSilent("click", 0.04f)};
        sounds->SetSounds({click});
        hub.AddComponent<GameUI>().soundContainer = sounds;

        GameObject& root = world.CreateGameObject("Grid");
        GameObject& floor = world.CreateGameObject("Floor", &root.transform());
        floor.SetLayer(kGround);
        floor.transform().SetPosition({0.0f, -0.1f, 1.5f});
        // Centred at -0.1 and 0.2 thick, so its top is at height 0. It extends 30 units each way,
        // which gives a drag that leaves the cells something to land on.
        floor.AddComponent<BoxCollider>().SetSize({60.0f, 0.2f, 60.0f});
        display = &root.AddComponent<InventoryDisplay>();
        // Cells go in by id, so an index into display->cells is also the index into kCells and the
        // record.
        for (int id = 0; id < 9; ++id) display->cells.emplace_back(&AddCell(root, id));
        display->soldiersHolder = &world.CreateGameObject("Soldiers", &root.transform());
        display->effectsHolder = &world.CreateGameObject("Effects", &root.transform());
        GameObject& cursor = world.CreateGameObject("Cursor", &root.transform());
        cursor.SetActive(false);
        display->mergeCursor = &cursor;
        display->mergeEffect = kMergeEffect;
    });
    // The soldiers' own layer is left out, so their capsules do not take the pointer; presses land
    // on grab volumes, tiles or the floor.
    world.GetSystem<ui::EventSystem>().physicsEventMask = LayerBit(kGround) | LayerBit(kGridLayer);
    // Added after the world is built but before the first frame, so a change raised by the starts
    // is counted in changes.
    Inventory::onChanged.Add(this, [this] { ++changes; });
    Frame();
}

// Drops the depth that the camera returns. Build must have run, since it creates the camera.
Vector2 GridScene::Screen(const Vector3& p) const { return Vector2(camera->WorldToScreenPoint(p)); }

void GridScene::Press(const Vector2& at) {
    Input::FeedPointer(at, true);
    finger_ = at;
    held_ = true;
    Frame();
}

// Call Press first: each step feeds the pointer as down, but Release lifts it only when held_ is
// set. The last step lands exactly on the target.
void GridScene::MoveTo(const Vector2& to, int steps) {
    // A copy, because finger_ moves inside the loop and the steps are measured from the start.
    // From x 100 to 500 in four steps gives 200, 300, 400 and 500.
    const Vector2 from = finger_;
    for (int i = 1; i <= steps; ++i) {
        finger_ = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        Input::FeedPointer(finger_, true);
        Frame();
    }
}

// Without a held finger nothing is fed, but the frame still runs.
void GridScene::Release() {
    if (held_) Input::FeedPointer(finger_, false);
    held_ = false;
    Frame();
}

void GridScene::DragSoldier(int fromCell, const Vector3& toGround) {
    // The offset of 1.2 is the centre of the cell's grab volume, so the press aims at the volume
    // and not at the tile.
    Press(Screen(kCells[static_cast<size_t>(fromCell)] + Vector3(0.0f, 1.2f, 0.0f)));
    MoveTo(Screen(toGround));
    Release();
}

std::vector<std::string> GridScene::Record() {
    std::vector<std::string> out;
    for (int cell = 0; cell < Inventory::MaxCells; ++cell) out.push_back(Inventory::Data().data[cell]);
    return out;
}

// Matches markers to cells by position. The result is sorted, so it does not depend on child
// order; two markers on one cell list it twice, and a marker away from the cells is left out.
std::vector<int> GridScene::MarkerCells() const {
    std::vector<int> out;
    const Transform& holder = display->effectsHolder->transform();
    for (int i = 0; i < holder.childCount(); ++i) {
        const GameObject& marker = holder.GetChild(i)->gameObject();
        if (marker.IsDestroyed() || !marker.activeInHierarchy()) continue;
        for (int cell = 0; cell < 9; ++cell)
            if (glm::distance(marker.transform().position(), kCells[static_cast<size_t>(cell)]) < 1e-4f) out.push_back(cell);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Searches the whole world, not just the effects holder, and tells merge effects from markers by
// object name. The tolerance only absorbs rounding; cells are at least 1.5 apart, so an effect
// counts for one cell at most.
int GridScene::MergeEffectsAt(int cell) const {
    int n = 0;
    for (const Oskvane::GameKit::Effect* e : world.FindObjectsOfType<Oskvane::GameKit::Effect>())
        if (e->gameObject().name() == kMergeEffect && !e->gameObject().IsDestroyed() &&
            glm::distance(e->transform().position(), kCells[static_cast<size_t>(cell)]) < 1e-4f)
            ++n;
    return n;
}

// Sums over the nine cells, so an effect that stands anywhere else is not counted.
int GridScene::MergeEffects() const {
    int n = 0;
    for (int cell = 0; cell < 9; ++cell) n += MergeEffectsAt(cell);
    return n;
}

// Compares the material's identity, not its colour: the renderer must share the very object SetUp
// registered as GrayMaterial. A soldier without a renderer is not gray.
bool GridScene::Gray(const GameObject& soldier) const {
    const MeshRenderer* r = soldier.GetComponent<MeshRenderer>();
    return r && r->sharedMaterial() == gray;
}

int GridScene::Clicks() const {
    return static_cast<int>(std::count_if(device->Vibrations().begin(), device->Vibrations().end(),
                                          [](const auto& v) { return v.ms == 10; }));
}

}  // namespace grid_test
