// One environment: its course from the table, its scenery from the zone's builder.
#include "envgen/environment_generator.h"

#include "envgen/site.h"

namespace envgen {

// Takes the course's measures from the recipe and the table, lets a builder chosen by family fill
// a Site, then assembles that Site into JSON text. Assembly comes last because the builders add
// their parts to the Site. Each call makes its own Site.
std::string GenerateEnvironment(const EnvironmentRecipe& recipe,
                                const courses::CourseTable& courses) {
    const Course course{.length = courses.Length(recipe.family, recipe.difficulty),
                        .sixSwimmers = recipe.family == Family::OCEAN_6PEOPLE,
                        .waterEndX = world::WaterEndX(recipe.family, recipe.difficulty)};
    Site site(recipe, course);
    switch (recipe.family) {
        case Family::POOL:
            BuildPool(site);
            break;
        // One builder serves both ocean families and tells them apart by the course's sixSwimmers
        // flag.
        case Family::OCEAN:
        case Family::OCEAN_6PEOPLE:
            BuildOcean(site);
            break;
        case Family::RIVER:
            BuildRiver(site);
            break;
    }
    return ToJsonText(TemplateDocument(site.Assemble(recipe.Name())));
}

std::vector<GeneratedFile> GenerateEnvironments(const courses::CourseTable& courses) {
    std::vector<GeneratedFile> files;
    for (const EnvironmentRecipe& recipe : Recipes())
        files.push_back({recipe.Name(), GenerateEnvironment(recipe, courses)});
    return files;
}

}  // namespace envgen
