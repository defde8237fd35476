#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/config/eCsvType.h"

namespace engine {
class Package;
}

namespace app {

/// Finds every problem of a content package that the game would log or trip over at run
/// time: table faults on their real lines, and references (grid event ids, areas, items,
/// cell types, building types and levels, resource types, talks, resource paths) that
/// name nothing. Loads the tables into CsvManager from engine::Package::Current().
class ContentChecker {
public:
    struct Problem {
        std::string file;  // relative to the package root
        int line = 0;      // 1-based; 0 for the file as a whole
        bool error = true;
        std::string message;
    };

    /// What a reference names.
    enum class RefKind {
        GridEvent,
        MapArea,
        GridItem,
        GridType,
        BuildingType,
        BuildingLevel,  // id = building type, level
        ResourceType,
        TalkId,
        ResourcePath,
    };

    struct Ref {
        RefKind kind = RefKind::GridEvent;
        int id = 0;
        int level = 0;
        std::string path;
        std::string file;
        int line = 0;
        std::string where;  // the column or list that holds it
    };

    /// A source adds references (and problems) after the tables are loaded. The tables are
    /// one source; scene files and other content plug in the same way.
    using Source = std::function<void(ContentChecker&)>;

    ContentChecker();

    void AddSource(Source source) { m_sources.push_back(std::move(source)); }
    void Report(std::string file, int line, bool error, std::string message);
    void Reference(Ref ref) { m_refs.push_back(std::move(ref)); }

    /// Loads the tables, runs every source and resolves the references.
    void Run();

    /// Problems ordered by file (in the order first met), then by line.
    std::vector<Problem> Problems() const;
    int ErrorCount() const;
    int WarningCount() const;

    /// The file of a table as the checker names it ("CsvConfig/MapConfig/地图表_MapInfoCfg.csv").
    const std::string& TableFile(CsvHelper::eCsvType type) const;

private:
    void LoadTables();
    void Resolve(const Ref& ref);

    std::vector<Problem> m_problems;
    std::vector<Ref> m_refs;
    std::vector<Source> m_sources;
    std::vector<std::string> m_tableFiles;
};

/// The faults of settings.json: not JSON, values of the wrong shape, unknown keys, a start
/// scene or CA file that is not in the package.
void CheckSettings(ContentChecker& checker);

/// The references held by the 21 tables, each on the line of its row.
void CollectTableReferences(ContentChecker& checker);

/// The problems and references of the package's scene and template files: files that are
/// not JSON, unknown component kinds and fields, values of the wrong shape, references by
/// path that name no object, and the grid event ids and resource paths their fields hold.
void CollectObjectFileReferences(ContentChecker& checker);

/// The goal table's faults (when the package has one) and its references: talks, grid
/// events and resource types.
void CheckGoalTable(ContentChecker& checker);

/// The city's cross-references: operation widget templates without a CommonBuildingUI or
/// its buttons, building templates without a SceneEventListener2 or an "OperationUIRoot",
/// footprints that leave the city grid, guide nodes naming states the building's
/// animator lacks.
void CollectCityReferences(ContentChecker& checker);

/// The problems of the package's graph files: what the loader refuses (on the line of the
/// offending key), paths that name no file, templates that lack what their node needs (a
/// talk panel's Talk_End listener, a choice panel's listener per choice, a timeline's
/// Director), and warnings for nodes no start node reaches, choices that lead nowhere and
/// graphs without a start node.
void CollectGraphProblems(ContentChecker& checker);

/// The media as the game opens them: PNG headers and data against the size limits, sound
/// headers, video clips (headers, picture size, sound track), mesh files, the settings'
/// font and sprite borders.
void CollectMediaFiles(ContentChecker& checker);

}  // namespace app
