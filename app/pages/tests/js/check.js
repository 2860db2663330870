// The checks of the script tests: a failure is told with what was got, and
// the process ends with 1 when any check failed.
'use strict';

let checks = 0;
let failures = 0;

function check(ok, what, got) {
    checks++;
    if (ok) return;
    failures++;
    console.log(`FAILED: ${what}, got ${JSON.stringify(got)}`);
}

function done() {
    if (checks === 0) {
        console.log('FAILED: nothing was checked');
        process.exit(1);
    }
    console.log(failures ? `${failures} of ${checks} checks failed` : `${checks} checks passed`);
    process.exit(failures ? 1 : 0);
}

module.exports = {check, done};
