#include "engine/nav/Navigation.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

namespace {

constexpr int kInitialCapacity = 128;
constexpr int kQueryNodes = 4096;
constexpr int kMaxStraightPath = 256;
constexpr int kMaxPathPolys = 1024;
// How far from the mesh a point may be to count as on it.
constexpr float kPlaceExtents[3] = {2.0f, 4.0f, 2.0f};
// An agent with no stopping distance counts as arrived this close.
constexpr float kArriveDistance = 0.05f;
constexpr unsigned short kWalkFlag = 1;
// The longest an agent waits for its next step: between one and two frames
// at 50 or 60 frames a second, so that there each half of the crowd steps
// every other frame, and in slower frames both do.
constexpr float kMaxCrowdWait = 1.0f / 40.0f;

struct Obstacle {
    Vector3 corners[4];
    float yMin = 0.0f, yMax = 0.0f;
};

struct Mesh {
    std::vector<float> verts;  // x, y, z world space
    std::vector<int> tris;
    std::vector<Obstacle> obstacles;

    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
        // Ground is one-sided for Recast (normal up); accept either winding.
        const Vector3 n = glm::cross(b - a, c - a);
        const int base = static_cast<int>(verts.size() / 3);
        for (const Vector3& v : {a, n.y >= 0.0f ? b : c, n.y >= 0.0f ? c : b}) {
            verts.push_back(v.x);
            verts.push_back(v.y);
            verts.push_back(v.z);
        }
        tris.insert(tris.end(), {base, base + 1, base + 2});
    }
    void AddRectangle(const Matrix4& toWorld, const Vector2& size) {
        const float hx = size.x * 0.5f, hz = size.y * 0.5f;
        auto at = [&](float x, float z) { return Vector3(toWorld * Vector4(x, 0.0f, z, 1.0f)); };
        const Vector3 p00 = at(-hx, -hz), p01 = at(-hx, hz), p10 = at(hx, -hz), p11 = at(hx, hz);
        AddTriangle(p00, p01, p10);
        AddTriangle(p10, p01, p11);
    }
    void AddTriangles(const Matrix4& toWorld, const std::vector<Vector3>& vs, const std::vector<int>& is) {
        const int n = static_cast<int>(vs.size());
        for (size_t i = 0; i + 2 < is.size(); i += 3) {
            const int a = is[i], b = is[i + 1], c = is[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
            auto w = [&](int k) { return Vector3(toWorld * Vector4(vs[static_cast<size_t>(k)], 1.0f)); };
            AddTriangle(w(a), w(b), w(c));
        }
    }
    void AddObstacle(const Matrix4& toWorld, const Vector3& center, const Vector3& size) {
        Obstacle o;
        const Vector3 h = glm::abs(size) * 0.5f;
        const float xs[4] = {-h.x, h.x, h.x, -h.x};
        const float zs[4] = {-h.z, -h.z, h.z, h.z};
        o.yMin = 1e30f;
        o.yMax = -1e30f;
        for (int i = 0; i < 4; ++i) {
            for (float y : {-h.y, h.y}) {
                const Vector3 p = Vector3(toWorld * Vector4(center + Vector3(xs[i], y, zs[i]), 1.0f));
                o.yMin = std::min(o.yMin, p.y);
                o.yMax = std::max(o.yMax, p.y);
                if (y < 0.0f) o.corners[i] = p;
            }
        }
        obstacles.push_back(o);
    }
};

Matrix4 YawPlacement(const Vector3& center, float yawDegrees) {
    return glm::translate(Matrix4(1.0f), center) * glm::mat4_cast(glm::angleAxis(glm::radians(yawDegrees), kUp));
}

// The voxel grid and the agent, in cells, over the mesh's bounds (a cell
// of margin on x and z, room for the agent above).
rcConfig TileConfig(const Mesh& m, const NavMeshBuildSettings& s) {
    rcConfig cfg{};
    cfg.cs = std::max(s.cellSize, 0.01f);
    cfg.ch = std::max(s.cellHeight, 0.01f);
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(m.verts.data(), static_cast<int>(m.verts.size() / 3), cfg.bmin, cfg.bmax);
    for (int i : {0, 2}) {
        cfg.bmin[i] -= cfg.cs;
        cfg.bmax[i] += cfg.cs;
    }
    cfg.bmin[1] -= 1.0f;
    cfg.bmax[1] += s.agentHeight + 1.0f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// Recast's working data for one tile, freed together.
struct TileBuild {
    rcContext ctx{false};
    rcConfig cfg{};
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    ~TileBuild() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
    bool Allocated() const { return hf && chf && cset && pmesh && dmesh; }
};

// The walkable triangles into the heightfield, filtered for what an agent
// can stand on and step over, then compacted.
bool Voxelise(TileBuild& t, const Mesh& m) {
    const rcConfig& cfg = t.cfg;
    const int nverts = static_cast<int>(m.verts.size() / 3);
    const int ntris = static_cast<int>(m.tris.size() / 3);
    if (!rcCreateHeightfield(&t.ctx, *t.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return false;
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&t.ctx, cfg.walkableSlopeAngle, m.verts.data(), nverts, m.tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&t.ctx, m.verts.data(), nverts, m.tris.data(), areas.data(), ntris, *t.hf,
                              cfg.walkableClimb))
        return false;
    rcFilterLowHangingWalkableObstacles(&t.ctx, cfg.walkableClimb, *t.hf);
    rcFilterLedgeSpans(&t.ctx, cfg.walkableHeight, cfg.walkableClimb, *t.hf);
    rcFilterWalkableLowHeightSpans(&t.ctx, cfg.walkableHeight, *t.hf);
    return rcBuildCompactHeightfield(&t.ctx, cfg.walkableHeight, cfg.walkableClimb, *t.hf, *t.chf);
}

// Obstacles are cut out before the erosion, so that it keeps agents off them too.
void CutObstacles(TileBuild& t, const Mesh& m) {
    for (const Obstacle& ob : m.obstacles) {
        float poly[12];
        for (int i = 0; i < 4; ++i) {
            poly[i * 3 + 0] = ob.corners[i].x;
            poly[i * 3 + 1] = ob.corners[i].y;
            poly[i * 3 + 2] = ob.corners[i].z;
        }
        rcMarkConvexPolyArea(&t.ctx, poly, 4, ob.yMin - t.cfg.ch, ob.yMax, RC_NULL_AREA, *t.chf);
    }
}

// Regions, contours and the polygon mesh with its detail; its walkable
// polygons flagged. False when no polygon is left.
bool BuildPolygons(TileBuild& t) {
    const rcConfig& cfg = t.cfg;
    if (!rcErodeWalkableArea(&t.ctx, cfg.walkableRadius, *t.chf)) return false;
    if (!rcBuildDistanceField(&t.ctx, *t.chf)) return false;
    if (!rcBuildRegions(&t.ctx, *t.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
    if (!rcBuildContours(&t.ctx, *t.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *t.cset)) return false;
    if (!rcBuildPolyMesh(&t.ctx, *t.cset, cfg.maxVertsPerPoly, *t.pmesh)) return false;
    if (!rcBuildPolyMeshDetail(&t.ctx, *t.pmesh, *t.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *t.dmesh))
        return false;
    if (t.pmesh->npolys == 0) return false;
    for (int i = 0; i < t.pmesh->npolys; ++i) t.pmesh->flags[i] = t.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    return true;
}

// Detour's tile data from the polygon meshes; nullptr when Detour refuses.
unsigned char* DetourData(const TileBuild& t, const NavMeshBuildSettings& s, int& dataSize) {
    const rcPolyMesh& pm = *t.pmesh;
    const rcPolyMeshDetail& dm = *t.dmesh;
    dtNavMeshCreateParams p{};
    p.verts = pm.verts;
    p.vertCount = pm.nverts;
    p.polys = pm.polys;
    p.polyAreas = pm.areas;
    p.polyFlags = pm.flags;
    p.polyCount = pm.npolys;
    p.nvp = pm.nvp;
    p.detailMeshes = dm.meshes;
    p.detailVerts = dm.verts;
    p.detailVertsCount = dm.nverts;
    p.detailTris = dm.tris;
    p.detailTriCount = dm.ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, pm.bmin);
    rcVcopy(p.bmax, pm.bmax);
    p.cs = t.cfg.cs;
    p.ch = t.cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&p, &data, &dataSize)) return nullptr;
    return data;
}

// Recast's pipeline for one tile; returns Detour's mesh data or nullptr.
unsigned char* BuildTile(const Mesh& m, const NavMeshBuildSettings& s, int& dataSize) {
    if (m.tris.empty()) return nullptr;
    TileBuild t;
    t.cfg = TileConfig(m, s);
    if (!t.Allocated() || !Voxelise(t, m)) return nullptr;
    CutObstacles(t, m);
    if (!BuildPolygons(t)) return nullptr;
    return DetourData(t, s, dataSize);
}

Vector3 V(const float* f) { return {f[0], f[1], f[2]}; }

// Turns `from` towards `to` by at most maxDegrees.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float d = std::min(std::abs(glm::dot(from, to)), 1.0f);
    const float angle = glm::degrees(2.0f * std::acos(d));
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace

struct Navigation::Impl {
    Mesh extra;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    int capacity = kInitialCapacity;
    float crowdRadius = 0.0f;
    // Frame time since each half of the crowd (agents by the parity of their
    // slot) last stepped, and the half whose turn it is.
    float since[2] = {0.0f, 0.0f};
    int turn = 0;
    struct Held {
        dtCrowdAgent* agent;
        float npos[3];
    };
    std::vector<Held> held;  // StepHalf's reused scratch list
    dtQueryFilter filter;
    std::vector<NavMeshAgent*> agents;   // enabled, in enabling order
    std::vector<NavMeshAgent*> moved;    // ReseatMoved's reused scratch list
    std::vector<NavMeshAgent*> byIndex;  // crowd slot -> agent

    Impl() {
        filter.setIncludeFlags(kWalkFlag);
        filter.setExcludeFlags(0);
    }
    ~Impl() { FreeMesh(); }

    void FreeCrowd() {
        dtFreeCrowd(crowd);
        crowd = nullptr;
        byIndex.clear();
    }
    void FreeMesh() {
        FreeCrowd();
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
    }

    bool MakeCrowd(float maxRadius) {
        FreeCrowd();
        crowd = dtAllocCrowd();
        crowdRadius = maxRadius;
        // The library's own neighbour grid (cells of 3 x the largest radius):
        // with the short neighbour range below, coarser cells only test more agents.
        if (!crowd || !crowd->init(capacity, maxRadius, mesh)) {
            FreeCrowd();
            return false;
        }
        // Cheaper avoidance than the library's default, ample for walkers.
        dtObstacleAvoidanceParams params;
        std::memcpy(&params, crowd->getObstacleAvoidanceParams(0), sizeof(params));
        params.velBias = 0.5f;
        params.adaptiveDivs = 5;
        params.adaptiveRings = 2;
        params.adaptiveDepth = 1;
        crowd->setObstacleAvoidanceParams(0, &params);
        byIndex.assign(static_cast<size_t>(capacity), nullptr);
        return true;
    }

    bool Nearest(const Vector3& p, const float* extents, dtPolyRef& ref, Vector3& out) const {
        if (!query) return false;
        float pt[3];
        ref = 0;
        const float pos[3] = {p.x, p.y, p.z};
        if (dtStatusFailed(query->findNearestPoly(pos, extents, &filter, &ref, pt)) || !ref) return false;
        out = V(pt);
        return true;
    }

    // An agent that has never been sent anywhere (no target, no desired
    // speed or velocity) gets a zero velocity from the avoidance sampling
    // whoever stands near it, exactly what its zero desired velocity gives
    // without it: such agents skip the sampling, which a waiting horde
    // would otherwise pay every frame.
    void SkipIdleAvoidance() {
        for (const NavMeshAgent* a : agents) {
            if (a->crowdIndex_ < 0) continue;
            const dtCrowdAgent* ag = crowd->getAgent(a->crowdIndex_);
            const bool idle = ag->targetState == DT_CROWDAGENT_TARGET_NONE && ag->desiredSpeed == 0.0f &&
                              ag->dvel[0] == 0.0f && ag->dvel[1] == 0.0f && ag->dvel[2] == 0.0f;
            const bool avoiding = (ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) != 0;
            if (idle != avoiding) continue;
            dtCrowdAgentParams p = ag->params;
            p.updateFlags ^= DT_CROWD_OBSTACLE_AVOIDANCE;
            crowd->updateAgentParameters(a->crowdIndex_, &p);
        }
    }

    const dtCrowdAgent* Agent(const NavMeshAgent& a) const {
        return crowd && a.crowdIndex_ >= 0 ? crowd->getAgent(a.crowdIndex_) : nullptr;
    }

    float PathLength(const dtCrowdAgent& ag) const {
        const int n = ag.corridor.getPathCount();
        if (!query || n == 0) return -1.0f;
        float pts[kMaxStraightPath * 3];
        int count = 0;
        if (dtStatusFailed(query->findStraightPath(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(), n, pts,
                                                   nullptr, nullptr, &count, kMaxStraightPath)))
            return -1.0f;
        float len = 0.0f;
        for (int i = 1; i < count; ++i) len += glm::length(V(pts + i * 3) - V(pts + (i - 1) * 3));
        return len;
    }
};

// --- Navigation ---------------------------------------------------------------

Navigation::Navigation(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

Navigation::~Navigation() {
    for (NavMeshAgent* a : impl_->agents) {
        a->nav_ = nullptr;
        a->crowdIndex_ = -1;
    }
}

void Navigation::AddGroundRectangle(const Vector3& center, const Vector2& size, float yawDegrees) {
    impl_->extra.AddRectangle(YawPlacement(center, yawDegrees), size);
}

void Navigation::AddGroundTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices) {
    impl_->extra.AddTriangles(Matrix4(1.0f), vertices, indices);
}

void Navigation::AddObstacleBox(const Vector3& center, const Vector3& size, float yawDegrees) {
    impl_->extra.AddObstacle(YawPlacement(center, yawDegrees), Vector3(0.0f), size);
}

void Navigation::ClearGeometry() { impl_->extra = Mesh{}; }

bool Navigation::HasMesh() const { return impl_->mesh != nullptr; }

int Navigation::AgentCount() const { return static_cast<int>(impl_->agents.size()); }

void Navigation::OnSceneLoaded() {
    if (!world_.FindObjectsOfType<NavMeshSource>().empty() || !impl_->extra.tris.empty()) Build();
}

bool Navigation::Build() {
    Impl& im = *impl_;
    Mesh m = im.extra;
    for (NavMeshSource* src : world_.FindObjectsOfType<NavMeshSource>()) {
        if (!src->isActiveAndEnabled()) continue;
        const Matrix4 toWorld = src->transform().localToWorldMatrix();
        if (src->kind == NavMeshSource::Kind::Rectangle)
            m.AddRectangle(toWorld, src->size);
        else
            m.AddTriangles(toWorld, src->vertices, src->indices);
    }
    for (NavMeshObstacle* ob : world_.FindObjectsOfType<NavMeshObstacle>())
        if (ob->isActiveAndEnabled()) m.AddObstacle(ob->transform().localToWorldMatrix(), ob->center, ob->size);

    for (NavMeshAgent* a : im.agents) a->crowdIndex_ = -1;
    im.FreeMesh();
    int size = 0;
    unsigned char* data = BuildTile(m, settings, size);
    if (!data) {
        Log::Error("Navigation mesh not built: no walkable ground");
        return false;
    }
    im.mesh = dtAllocNavMesh();
    if (!im.mesh || dtStatusFailed(im.mesh->init(data, size, DT_TILE_FREE_DATA))) {
        if (!im.mesh) dtFree(data);
        im.FreeMesh();
        Log::Error("Navigation mesh not built: Detour refused the data");
        return false;
    }
    im.query = dtAllocNavMeshQuery();
    if (!im.query || dtStatusFailed(im.query->init(im.mesh, kQueryNodes))) {
        im.FreeMesh();
        return false;
    }
    float maxRadius = settings.agentRadius;
    for (NavMeshAgent* a : im.agents) maxRadius = std::max(maxRadius, a->radius_);
    if (!im.MakeCrowd(maxRadius)) {
        im.FreeMesh();
        return false;
    }
    const std::vector<NavMeshAgent*> agents = im.agents;
    for (NavMeshAgent* a : agents) PlaceAgent(*a, a->transform().position());
    return true;
}

bool Navigation::SamplePosition(const Vector3& position, Vector3& hit, float maxDistance) const {
    const float d = std::max(maxDistance, 0.0f);
    const float ext[3] = {d, d, d};
    dtPolyRef ref;
    Vector3 out;
    if (!impl_->Nearest(position, ext, ref, out) || glm::length(out - position) > d) return false;
    hit = out;
    return true;
}

bool Navigation::CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) const {
    corners.clear();
    const Impl& im = *impl_;
    dtPolyRef a, b;
    Vector3 pa, pb;
    if (!im.Nearest(from, kPlaceExtents, a, pa) || !im.Nearest(to, kPlaceExtents, b, pb)) return false;
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int n = 0;
    const float sa[3] = {pa.x, pa.y, pa.z}, sb[3] = {pb.x, pb.y, pb.z};
    if (dtStatusFailed(im.query->findPath(a, b, sa, sb, &im.filter, polys.data(), &n, kMaxPathPolys)) || n == 0)
        return false;
    float end[3] = {sb[0], sb[1], sb[2]};
    if (polys[static_cast<size_t>(n - 1)] != b)  // partial: end at the nearest reachable point
        im.query->closestPointOnPoly(polys[static_cast<size_t>(n - 1)], sb, end, nullptr);
    float pts[kMaxStraightPath * 3];
    int count = 0;
    if (dtStatusFailed(
            im.query->findStraightPath(sa, end, polys.data(), n, pts, nullptr, nullptr, &count, kMaxStraightPath)))
        return false;
    for (int i = 0; i < count; ++i) corners.push_back(V(pts + i * 3));
    return polys[static_cast<size_t>(n - 1)] == b;
}

void Navigation::AddAgent(NavMeshAgent& a) {
    impl_->agents.push_back(&a);
    a.nav_ = this;
    PlaceAgent(a, a.transform().position());
}

void Navigation::RemoveAgent(NavMeshAgent& a) {
    Impl& im = *impl_;
    if (im.crowd && a.crowdIndex_ >= 0) {
        im.crowd->removeAgent(a.crowdIndex_);
        im.byIndex[static_cast<size_t>(a.crowdIndex_)] = nullptr;
    }
    a.crowdIndex_ = -1;
    a.nav_ = nullptr;
    std::erase(im.agents, &a);
}

static dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = a.radius();
    p.height = a.height();
    p.maxAcceleration = a.acceleration();
    p.maxSpeed = a.speed();
    // Neighbours within 6 radii: a swarm's six nearest are always closer, and
    // the grid query and the boundary collection grow with its square.
    p.collisionQueryRange = a.radius() * 6.0f;
    p.pathOptimizationRange = a.radius() * 30.0f;
    // No visibility shortcuts: every re-aim plans a fresh path that the
    // corridor's string pulling already straightens, and the per-update ray
    // along the path was a tenth of a swarm's crowd update.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    // Each half of the crowd steps on its own (see OnUpdate), so a pair
    // across the halves is pushed apart by one of them at a time; a firmer
    // separation keeps a pressing horde as loosely packed as a crowd stepped
    // whole every frame with weight 2.
    p.separationWeight = 3.0f;
    p.queryFilterType = 0;
    return p;
}

void Navigation::PlaceAgent(NavMeshAgent& a, const Vector3& at) {
    Impl& im = *impl_;
    if (im.crowd && a.crowdIndex_ >= 0) {
        im.crowd->removeAgent(a.crowdIndex_);
        im.byIndex[static_cast<size_t>(a.crowdIndex_)] = nullptr;
    }
    a.crowdIndex_ = -1;
    if (!im.crowd) return;
    dtPolyRef ref;
    Vector3 pos;
    if (!im.Nearest(at, kPlaceExtents, ref, pos)) {
        Log::Warning("Agent '" + a.gameObject().name() + "' is not close enough to the navigation mesh");
        return;
    }
    const int seated = static_cast<int>(
        std::count_if(im.agents.begin(), im.agents.end(), [](const NavMeshAgent* x) { return x->crowdIndex_ >= 0; }));
    if (a.radius_ > im.crowdRadius || seated >= im.capacity) {
        // Grow the crowd (or widen its neighbour grid) and seat everyone again.
        if (seated >= im.capacity) im.capacity *= 2;
        float maxRadius = settings.agentRadius;
        for (NavMeshAgent* other : im.agents) maxRadius = std::max(maxRadius, other->radius_);
        for (NavMeshAgent* other : im.agents) other->crowdIndex_ = -1;
        if (!im.MakeCrowd(maxRadius)) return;
        for (NavMeshAgent* other : std::vector<NavMeshAgent*>(im.agents))
            if (other != &a) PlaceAgent(*other, other->transform().position());
    }
    const dtCrowdAgentParams params = ParamsOf(a);
    const float p[3] = {pos.x, pos.y, pos.z};
    const int idx = im.crowd->addAgent(p, &params);
    if (idx < 0) return;
    a.crowdIndex_ = idx;
    im.byIndex[static_cast<size_t>(idx)] = &a;
    a.transform().SetPosition(pos);
    a.written_ = a.transform().position();
    if (a.hasDestination_ && !a.stopped_ && !a.arrived_) RequestTarget(a, a.destination_);
}

void Navigation::UpdateParams(NavMeshAgent& a) {
    Impl& im = *impl_;
    if (!im.crowd || a.crowdIndex_ < 0) return;
    if (a.radius_ > im.crowdRadius) {
        PlaceAgent(a, a.transform().position());
        return;
    }
    const dtCrowdAgentParams params = ParamsOf(a);
    im.crowd->updateAgentParameters(a.crowdIndex_, &params);
}

bool Navigation::RequestTarget(NavMeshAgent& a, const Vector3& target) {
    Impl& im = *impl_;
    if (!im.crowd || a.crowdIndex_ < 0) return false;
    dtPolyRef ref;
    Vector3 pos;
    if (!im.Nearest(target, kPlaceExtents, ref, pos)) return false;
    a.destination_ = pos;
    a.hasDestination_ = true;
    a.arrived_ = false;
    if (a.stopped_) return true;
    const float p[3] = {pos.x, pos.y, pos.z};
    return im.crowd->requestMoveTarget(a.crowdIndex_, ref, p);
}

void Navigation::StopAgent(NavMeshAgent& a) {
    Impl& im = *impl_;
    if (!im.crowd || a.crowdIndex_ < 0) return;
    im.crowd->resetMoveTarget(a.crowdIndex_);
    dtCrowdAgent* ag = im.crowd->getEditableAgent(a.crowdIndex_);
    for (float* v : {ag->vel, ag->nvel, ag->dvel}) v[0] = v[1] = v[2] = 0.0f;
    // It stands where its object is, which between two steps is ahead of the
    // crowd's position (the next step keeps it on the mesh).
    if (const Vector3 shown = a.transform().position(); shown == a.written_) {
        ag->npos[0] = shown.x;
        ag->npos[2] = shown.z;
    }
}

float Navigation::RemainingDistance(const NavMeshAgent& a) const {
    const dtCrowdAgent* ag = impl_->Agent(a);
    if (!a.hasDestination_ || !ag) return 0.0f;
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !a.arrived_ && !a.stopped_) {
        const float len = impl_->PathLength(*ag);
        if (len >= 0.0f) return len;
    }
    // Standing, or the crowd has not planned yet: measure the way afresh.
    std::vector<Vector3> corners;
    CalculatePath(V(ag->npos), a.destination_, corners);
    if (corners.size() < 2) return glm::length(a.destination_ - V(ag->npos));
    float len = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) len += glm::length(corners[i] - corners[i - 1]);
    return len;
}

Vector3 Navigation::Velocity(const NavMeshAgent& a) const {
    const dtCrowdAgent* ag = impl_->Agent(a);
    return ag ? V(ag->vel) : Vector3(0.0f);
}

bool Navigation::PathPending(const NavMeshAgent& a) const {
    const dtCrowdAgent* ag = impl_->Agent(a);
    if (!ag) return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// The frame steps the crowd's two halves in turn, so that at 50 or 60
// frames a second each agent steps every other frame by both frames' time:
// the neighbour queries, avoidance sampling and corridor upkeep that are
// most of a swarm's frame cost per step, not per second. In a frame between
// its steps an agent's object goes on along the agent's velocity.
void Navigation::OnUpdate() {
    Impl& im = *impl_;
    const float dt = world_.time().deltaTime;
    if (!im.crowd || !(dt > 0.0f)) return;
    ReseatMoved();
    im.since[0] += dt;
    im.since[1] += dt;
    const int half = im.turn;
    im.turn ^= 1;
    StepHalf(half);
    if (im.since[half ^ 1] >= kMaxCrowdWait) StepHalf(half ^ 1);
    WriteBack(dt);
}

void Navigation::UpdateAgents(float dt) {
    Impl& im = *impl_;
    if (!im.crowd || !(dt > 0.0f)) return;
    ReseatMoved();
    StepCrowd(dt);
    im.since[0] = im.since[1] = 0.0f;
    WriteBack(dt);
}

// Objects moved by someone else take their agents along.
void Navigation::ReseatMoved() {
    Impl& im = *impl_;
    // Placing may reseat agents, so the list is walked from a copy (kept, not reallocated each frame).
    im.moved.clear();
    for (NavMeshAgent* a : im.agents)
        if (a->crowdIndex_ >= 0 && a->transform().position() != a->written_) im.moved.push_back(a);
    for (NavMeshAgent* a : im.moved) PlaceAgent(*a, a->transform().position());
}

// Steps one half of the crowd by the time since its last step. The other
// half is held out of the step (the crowd moves only walking agents) and
// stands in the way where its objects are now.
void Navigation::StepHalf(int half) {
    Impl& im = *impl_;
    im.held.clear();
    for (const NavMeshAgent* a : im.agents) {
        if (a->crowdIndex_ < 0 || a->crowdIndex_ % 2 == half) continue;
        dtCrowdAgent* ag = im.crowd->getEditableAgent(a->crowdIndex_);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        im.held.push_back({ag, {ag->npos[0], ag->npos[1], ag->npos[2]}});
        ag->state = DT_CROWDAGENT_STATE_OFFMESH;
        ag->npos[0] += ag->vel[0] * im.since[half ^ 1];
        ag->npos[2] += ag->vel[2] * im.since[half ^ 1];
    }
    StepCrowd(im.since[half]);
    im.since[half] = 0.0f;
    for (const Impl::Held& h : im.held) {
        h.agent->state = DT_CROWDAGENT_STATE_WALKING;
        std::copy(h.npos, h.npos + 3, h.agent->npos);
    }
}

void Navigation::StepCrowd(float dt) {
    Impl& im = *impl_;
    im.SkipIdleAvoidance();
    im.crowd->update(dt, nullptr);
    for (NavMeshAgent* a : im.agents) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = im.crowd->getAgent(a->crowdIndex_);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;  // held out of this step
        if (a->hasDestination_ && !a->arrived_ && !a->stopped_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
            ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
            float left = glm::length(V(ag->cornerVerts) - V(ag->npos));
            for (int i = 1; i < ag->ncorners; ++i)
                left += glm::length(V(ag->cornerVerts + i * 3) - V(ag->cornerVerts + (i - 1) * 3));
            // Brake in time to stand at the stopping distance.
            const float speed = glm::length(V(ag->vel));
            const float braking = a->stoppingDistance_ > 0.0f && a->acceleration_ > 0.0f
                                      ? speed * speed / (2.0f * a->acceleration_)
                                      : 0.0f;
            if (left <= std::max(a->stoppingDistance_ + braking, kArriveDistance)) {
                a->arrived_ = true;
                im.crowd->resetMoveTarget(a->crowdIndex_);
            }
        }
    }
}

// Each object stands where its agent is, or will be at this velocity, the
// time since the agent's last step later, and turns towards its motion by dt.
void Navigation::WriteBack(float dt) {
    Impl& im = *impl_;
    for (NavMeshAgent* a : im.agents) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = im.crowd->getAgent(a->crowdIndex_);
        const Vector3 flat{ag->vel[0], 0.0f, ag->vel[2]};
        Transform& t = a->transform();
        t.SetPosition(V(ag->npos) + flat * im.since[a->crowdIndex_ % 2]);
        a->written_ = t.position();
        if (a->updateRotation && glm::length(flat) > 1e-3f)
            t.SetRotation(RotateTowards(t.rotation(), LookRotation(flat), a->angularSpeed_ * dt));
    }
}

}  // namespace engine
