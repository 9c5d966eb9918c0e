// Shrinks the page's script for the site: Emscripten's script keeps its
// long names and its unused top-level functions, which cost a first visit
// a fifth of the script's download. Terser drops what nothing calls and
// gives every name but `Module` (which the page's head script fills in) a
// short one; properties keep their names, the page's tests read them.
//
// Usage: node minify_script.js TERSER_MODULE_FOLDER INPUT OUTPUT

const fs = require('fs');
const {minify} = require(process.argv[2]);

minify(fs.readFileSync(process.argv[3], 'utf8'), {
  toplevel: true,
  compress: {passes: 2},
  mangle: {reserved: ['Module']},
}).then((result) => {
  fs.writeFileSync(process.argv[4], result.code);
}).catch((error) => {
  console.error(`${process.argv[3]}: ${error.message}`);
  process.exit(1);
});
