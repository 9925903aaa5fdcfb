# segno's MeCard writer (segno.helpers.make_mecard_data) for the contacts of the MeCard test.
# Input: JSON objects, one a line: {"name", "phone", "email", "url", "address", "birthday",
# "note"} (any may be empty; name is "Last,First"). Output: segno's record for each, as a JSON
# string a line. The address goes into segno's house-number part of its seven-part ADR.
import json
import sys

import segno.helpers

for line in sys.stdin:
    c = json.loads(line)
    record = segno.helpers.make_mecard_data(
        name=c['name'], phone=c['phone'] or None, email=c['email'] or None, url=c['url'] or None,
        houseno=c['address'] or None, birthday=c['birthday'] or None, memo=c['note'] or None)
    print(json.dumps(record, ensure_ascii=False))
